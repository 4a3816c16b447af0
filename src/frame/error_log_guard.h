#pragma once
// Catches what would otherwise be lost or shown raw: an exception that escapes an event
// handler is written to the error log and the user gets a short notice; Qt's critical and
// fatal messages are written to the error log as well.

#include <QApplication>

namespace frame {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the user is told after an unexpected error.
inline constexpr const char* kUnexpectedErrorNotice =
    "An unexpected error occurred and was written to the error log (Help, Error Log).";

// Records an exception caught at the edge of an event handler or a screen's opening.
void reportUnexpectedError(const QString& where, const std::exception* error);

// Installs a Qt message handler that logs critical and fatal messages, keeping the previous
// handler for the standard error output.
void installMessageLogging();

} // namespace frame
