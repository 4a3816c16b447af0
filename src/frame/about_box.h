#pragma once
// The about box: the product and its maker, a button to the maker's web site ("Go To
// Halvorn, Inc. Web Site"), "Phone" and "Fax" (followed by six blanks) with the maker's
// numbers, "Release Date" with the build's date, and the owner name cfcompany, read only.
// The web address and the numbers are settings; one left blank is not shown.

#include <QDate>
#include <QDialog>

namespace frame {

struct MakerContact {
    QString webAddress;
    QString phone;
    QString fax;
};

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString& owner, const MakerContact& maker = {}, QWidget* parent = nullptr);
};

// The date this program was built.
QDate releaseDate();

inline constexpr const char* kWebSiteCaption = "Go To Halvorn, Inc. Web Site";

} // namespace frame
