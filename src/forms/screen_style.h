#pragma once
// The look shared by every screen and list, kept in one place so that screens stay thin and
// alike: headings, lists, hints and entry fields.

class QLabel;
class QScrollArea;
class QTableView;
class QWidget;

namespace forms::style {

// A screen's or list's heading (Label1): larger, bold, the window's text colour.
void makeHeading(QLabel* label);
// A list of rows: whole-row selection, alternating rows, compact row height, no editing,
// no row numbers, the last column taking the remaining width.
void makeList(QTableView* view);
// A small grey line of guidance under a list or a form.
void makeHint(QLabel* label);
// A field label on an entry form (right aligned, beside its field).
void makeFieldLabel(QLabel* label);
// The area a screen's fields scroll in when the window is smaller than they need (a small
// screen), so that nothing is cut or laid over another: frameless, never in the Tab order.
// Returns the fields' widget (`body`) it now holds.
QWidget* makeScrollingBody(QScrollArea* scroll);

} // namespace forms::style
