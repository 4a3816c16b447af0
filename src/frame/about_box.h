#pragma once
// The about box: the product and its maker, a button to the maker's web site ("Go To
// Halvorn, Inc. Web Site"), "Phone" and "Fax" (followed by six blanks) with the maker's
// numbers, "Release Date" with the build's date, and the owner name cfcompany, read only.

#include <QDate>
#include <QDialog>

namespace frame {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString& owner, QWidget* parent = nullptr);
};

// The date this program was built.
QDate releaseDate();

inline constexpr const char* kWebSiteCaption = "Go To Halvorn, Inc. Web Site";

} // namespace frame
