#pragma once
// The application object's settings: the product's title and maker, the names of its menus,
// toolbars and start form (the object names tests find them by). The maker's contact details
// on the about box are settings (settings_catalog.h).

namespace frame::shell {

inline constexpr const char* kProductTitle = "Road Office Crash Records";
inline constexpr const char* kCompany = "Halvorn, Inc.";
inline constexpr const char* kAuthor = "";

inline constexpr const char* kMainMenu = "nrxhv9_main";
inline constexpr const char* kGoMenu = "nrxhv9_go";
inline constexpr const char* kStandardToolbar = "app_standardtoolbar";
inline constexpr const char* kNavigationToolbar = "app_navtoolbar";
inline constexpr const char* kStartForm = "app_favoritepicker";
inline constexpr const char* kAboutBox = "app_aboutbox";
inline constexpr const char* kErrorLogViewer = "app_errorlogviewer";

} // namespace frame::shell
