#include "crashes/code_padding.h"

#include "data/leading_zeros.h"

#include <cstring>

namespace crashes {

bool padTwoDigitCode(char* field, size_t width)
{
    size_t b = 0, e = width;
    while (b < e && field[b] == ' ')
        ++b;
    while (e > b && field[e - 1] == ' ')
        --e;
    const size_t digits = e - b;
    if (digits == 0 || digits > 2 || width < 2)
        return false;
    int value = 0;
    for (size_t i = b; i < e; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        value = value * 10 + (field[i] - '0');
    }
    const QByteArray padded = data::text::lz(value, 2, 0).toLatin1();
    char out[256];
    std::memset(out, ' ', width);
    std::memcpy(out, padded.constData(), 2);
    if (std::memcmp(out, field, width) == 0)
        return false;
    std::memcpy(field, out, width);
    return true;
}

} // namespace crashes
