#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QLineEdit;
class QProcess;
class QTimer;

// Arithmetic typed into number fields ("=10/3"), worked out by the system calculator bc in a
// child process, the answer rounded to the fields' four decimals and written as the fields
// take numbers, with a digit before the point: 1+2 gives "3", 2/3 "0.6667", 1/4 "0.2500",
// -1/2 "-0.5000".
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

    // The decimals an answer keeps at most.
    static constexpr int decimalPlaces = 4;
    // The answer a field receives for what bc printed: its one number rounded half away from
    // zero to decimalPlaces (exactly, on the digits), with "0" before a bare point and no
    // sign on a zero. None for empty output or anything that is not one decimal number.
    static std::optional<QString> answerFromOutput(const QByteArray& output);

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
