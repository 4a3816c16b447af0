#include "dbf/index_keys.h"

#include <QDate>
#include <bit>
#include <cstring>

namespace dbf::indexkey {

std::string numeric(double value) {
    if (value == 0.0)
        value = 0.0; // folds -0.0 into 0.0
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[size_t(i)] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    if (bits >> 63) {
        for (char& c : key)
            c = static_cast<char>(~static_cast<unsigned char>(c));
    } else {
        key[0] = static_cast<char>(static_cast<unsigned char>(key[0]) ^ 0x80);
    }
    return key;
}

double numericValue(const std::string& key) {
    if (key.size() != 8)
        return 0.0;
    unsigned char b[8];
    std::memcpy(b, key.data(), 8);
    if (b[0] & 0x80) {
        b[0] ^= 0x80;
    } else {
        for (unsigned char& c : b)
            c = static_cast<unsigned char>(~c);
    }
    uint64_t bits = 0;
    for (unsigned char c : b)
        bits = (bits << 8) | c;
    return std::bit_cast<double>(bits);
}

std::string date(const QDate& value) {
    return numeric(value.isValid() ? static_cast<double>(value.toJulianDay()) : 0.0);
}

int64_t julianDayOfText(const char* t) {
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return 0;
        digits[i] = t[i] - '0';
    }
    const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int m = digits[4] * 10 + digits[5];
    const int d = digits[6] * 10 + digits[7];
    const QDate date(y, m, d);
    return date.isValid() ? date.toJulianDay() : 0;
}

std::string dateOfText(const char* yyyymmdd) { return numeric(static_cast<double>(julianDayOfText(yyyymmdd))); }

std::string integer(int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value) ^ 0x80000000U;
    std::string key(4, '\0');
    for (int i = 0; i < 4; ++i)
        key[size_t(i)] = static_cast<char>((u >> (24 - 8 * i)) & 0xFF);
    return key;
}

std::string logical(bool value) { return std::string(1, value ? 'T' : 'F'); }

} // namespace dbf::indexkey
