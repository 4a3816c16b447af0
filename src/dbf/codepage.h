#pragma once
// Text encodings named by the header's code page byte (the language driver id).
// Windows-1252 and code page 437 are mapped by table: Latin-1 differs from 1252 in
// 0x80-0x9F and from 437 almost everywhere above 0x7F.

#include <QString>
#include <QByteArray>
#include <cstdint>

namespace dbf {

class CodePage {
public:
    // 0x03 -> 1252, 0x01 -> 437, 0x02 -> 850, 0x00 and unknown -> 1252.
    static const CodePage& forHeaderByte(uint8_t languageDriver);
    static const CodePage& windows1252();

    uint8_t headerByte() const { return headerByte_; }
    int number() const { return number_; }
    QString decode(const char* bytes, int size) const;
    // The same into `out`, reusing its buffer when it is not shared and large enough: a scan
    // that keeps one text per field then allocates nothing per record.
    void decodeInto(const char* bytes, int size, QString& out) const;
    // Characters that the code page cannot hold become '?'; `lossless` says whether any did.
    QByteArray encode(const QString& text, bool* lossless = nullptr) const;

    CodePage(uint8_t headerByte, int number, const char16_t* upperHalf);

private:
    uint8_t headerByte_;
    int number_;
    const char16_t* upperHalf_; // 128 code points for bytes 0x80-0xFF
};

} // namespace dbf
