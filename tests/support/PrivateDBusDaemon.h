#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

// A session bus of the caller's own (a dbus-daemon it starts and ends), so that nothing needs
// the user's session bus and nothing disturbs it. The address is empty when the daemon did not
// start.
class PrivateDBusDaemon {
public:
    PrivateDBusDaemon()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QDeadlineTimer deadline(20000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired() &&
               m_daemon.state() != QProcess::NotRunning)
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateDBusDaemon()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(10000);
    }
    PrivateDBusDaemon(const PrivateDBusDaemon&) = delete;
    PrivateDBusDaemon& operator=(const PrivateDBusDaemon&) = delete;

    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
