#include "frame/error_log_guard.h"

#include "forms/notices.h"
#include "frame/error_log.h"

#include <exception>

namespace frame {

namespace {

QtMessageHandler g_previous = nullptr;

void logMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        logError(type == QtFatalMsg ? QStringLiteral("Fatal") : QStringLiteral("Critical"), text);
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUnexpectedError(receiver ? receiver->metaObject()->className() : QStringLiteral("event"), &e);
    } catch (...) {
        reportUnexpectedError(receiver ? receiver->metaObject()->className() : QStringLiteral("event"), nullptr);
    }
    return false;
}

void reportUnexpectedError(const QString& where, const std::exception* error)
{
    const QString what = error ? QString::fromLocal8Bit(error->what()) : QStringLiteral("an unknown exception");
    logError(QStringLiteral("Unexpected error"), QStringLiteral("%1: %2").arg(where, what));
    forms::Notices::instance().show(QString::fromLatin1(kUnexpectedErrorNotice));
}

void installMessageLogging()
{
    QtMessageHandler previous = qInstallMessageHandler(logMessage);
    if (previous != logMessage)
        g_previous = previous;
}

} // namespace frame
