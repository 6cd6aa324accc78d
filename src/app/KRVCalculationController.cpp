#include "app/KRVCalculationController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(calculatorLog, "tralm.app.calculator")

// Decimals bc works with beyond those an answer keeps: bc cuts off rather than rounds. One
// more digit rounds a single division right; a few more keep the cut-offs of a chain of
// them (1/3*3) out of the answer.
constexpr int workingDecimals = 6;

} // namespace

KRVCalculationController& KRVCalculationController::sharedCalculationController()
{
    // Kept for the whole run; a calculation still running when the application quits is
    // stopped rather than left behind.
    static KRVCalculationController* const controller = [] {
        auto* made = new KRVCalculationController;
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, made,
                             [made] { made->stopTask(); });
        return made;
    }();
    return *controller;
}

KRVCalculationController::KRVCalculationController() = default;

KRVCalculationController::~KRVCalculationController()
{
    stopTask();
}

void KRVCalculationController::calcuFromStrings(const QString& expression, QLineEdit* control)
{
    stopTask();
    m_control = control;

    const QString bc = QStandardPaths::findExecutable(QStringLiteral("bc"));
    if (bc.isEmpty()) {
        qCWarning(calculatorLog) << "no bc on the search path: arithmetic is not worked out";
        m_control = nullptr;
        emit calculationFinished();
        return;
    }

    m_task = new QProcess(this);
    m_task->setProgram(bc);
    m_task->setArguments({QStringLiteral("-q")});
    // One line however long the answer: bc otherwise breaks it with backslash-newlines.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BC_LINE_LENGTH"), QStringLiteral("0"));
    m_task->setProcessEnvironment(environment);
    m_task->setProcessChannelMode(QProcess::SeparateChannels);
    m_task->setStandardErrorFile(QProcess::nullDevice());
    connect(m_task, &QProcess::finished, this, &KRVCalculationController::taskTerminated);
    connect(m_task, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(calculatorLog) << "bc did not start:" << m_task->errorString();
        stopTask();
        emit calculationFinished();
    });

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        qCWarning(calculatorLog) << "bc took longer than" << m_timeLimit.count() << "ms; stopped";
        stopTask();
        emit calculationFinished();
    });

    m_task->start();
    if (!m_task)
        return;
    m_timer->start(m_timeLimit);
    // A blank on either side, as bc is used to reading it; the newline ends bc's statement.
    // bc cuts its digits off: it works past the decimals kept so that the answer rounds.
    m_task->write(QStringLiteral(" scale=%1; %2 \n")
                      .arg(decimalPlaces + workingDecimals)
                      .arg(expression)
                      .toUtf8());
    m_task->closeWriteChannel();
}

void KRVCalculationController::taskTerminated()
{
    const QByteArray output = m_task->readAllStandardOutput();
    const QPointer<QLineEdit> control = m_control;
    stopTask();
    // bc writes ".5" for a half, which no number field takes: the field could not be left.
    const std::optional<QString> answer = answerFromOutput(output);
    if (answer && control)
        control->setText(*answer);
    emit calculationFinished();
}

std::optional<QString> KRVCalculationController::answerFromOutput(const QByteArray& output)
{
    QByteArray text = output;
    if (text.endsWith('\n'))
        text.chop(1);
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf('.');
    QByteArray digits = point < 0 ? text : text.left(point) + text.mid(point + 1);
    qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (decimals > decimalPlaces) {
        const bool up = digits[digits.size() - decimals + decimalPlaces] >= '5';
        digits.chop(decimals - decimalPlaces);
        decimals = decimalPlaces;
        // Carry the rounding up through the nines; a carry out of the first digit is a new 1.
        if (up) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0)
                ++digits[i];
            else
                digits.prepend('1');
        }
    }
    QByteArray whole = digits.left(digits.size() - decimals);
    if (whole.isEmpty())
        whole = "0";
    QByteArray answer = whole;
    if (decimals > 0)
        answer += '.' + digits.right(decimals);
    const bool zero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    if (negative && !zero)
        answer.prepend('-');
    return QString::fromLatin1(answer);
}

void KRVCalculationController::stopTask()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    if (m_task) {
        QProcess* task = std::exchange(m_task, nullptr);
        task->disconnect(this);
        if (task->state() != QProcess::NotRunning) {
            task->kill();
            task->waitForFinished(1000);
        }
        task->deleteLater();
    }
    m_control = nullptr;
}
