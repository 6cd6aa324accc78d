#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QLineEdit;
class QProcess;
class QTimer;

// Arithmetic typed into number fields ("=10/3"), worked out by the system calculator bc in a
// child process with four decimals: 1+2 gives "3", 10/3 "3.3333", 1/4 ".2500".
//
// The expression goes to bc on its standard input, never through a shell, so nothing typed
// can run a command. bc is found on the search path; without it no answer comes.
//
// One calculation at a time: a new request stops the running one, whose field then receives
// nothing, and is worked out itself. The answer goes only to the field that asked for it,
// and not at all when bc prints nothing (an invalid or empty expression), when the field is
// gone, or when bc runs past the time limit (an endless loop typed in): then it is stopped
// and the field keeps its text.
class KRVCalculationController : public QObject {
    Q_OBJECT
public:
    static KRVCalculationController& sharedCalculationController();

    KRVCalculationController();
    ~KRVCalculationController() override;

    // Starts working out the expression for the field; the answer comes later, on the main
    // thread, as the field's new text.
    void calcuFromStrings(const QString& expression, QLineEdit* control);

    // True while bc works on a request.
    bool isRunning() const { return m_task != nullptr; }

    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

signals:
    // A request has ended, answered or not.
    void calculationFinished();

private:
    void taskTerminated();
    void stopTask();

    QProcess* m_task = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<QLineEdit> m_control;
    std::chrono::milliseconds m_timeLimit{5000};
};
