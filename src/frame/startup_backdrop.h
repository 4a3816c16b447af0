#pragma once
// The first step of the start-up routine `getmain`: the main window's backdrop.
//   nopic present (current folder)      -> title "Halvorn, Inc.", maximising allowed, no picture
//   else NRX.bmp in the temporary folder -> the picture as image `imgFrontpic`, stretched over
//                                          the whole display from the window's top-left corner
//   else                                 -> nothing

#include <QString>

class QMainWindow;

namespace frame {

enum class Backdrop { MakersTitle, Picture, Nothing };

inline constexpr const char* kMakersTitle = "Halvorn, Inc.";
inline constexpr const char* kBackdropPictureName = "NRX.bmp";
inline constexpr const char* kBackdropObjectName = "imgFrontpic";

Backdrop chooseBackdrop(bool nopicPresent, bool picturePresent);
// The backdrop picture's path in `tempFolder`, found without regard to case; empty when absent.
QString findBackdropPicture(const QString& tempFolder);
// Dresses `window`; a second call replaces the picture rather than adding one.
void applyBackdrop(QMainWindow& window, Backdrop backdrop, const QString& picturePath);

} // namespace frame
