#include "report/pdf_metadata.h"

#include "report/report_error.h"

#include <QFile>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace report {

void rewritePdfInfo(const QString& source, const QString& target, const PdfInfo& info)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(source).constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle dict = trailer.getKey("/Info");
        if (!dict.isDictionary()) {
            dict = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", dict);
        }
        dict.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(info.creator.toStdString()));
        dict.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(info.subject.toStdString()));

        // The writer keeps the name's pointer until it has written, so the bytes must outlive it.
        const QByteArray targetName = QFile::encodeName(target);
        QPDFWriter writer(pdf, targetName.constData());
        // No encryption: an unencrypted document restricts nothing.
        writer.setPreserveEncryption(false);
        writer.write();
    } catch (const std::exception& e) {
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The PDF file %1 could not be completed: %2").arg(target, QString::fromUtf8(e.what())));
    }
}

} // namespace report
