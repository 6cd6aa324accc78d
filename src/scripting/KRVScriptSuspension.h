#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>

#include <functional>
#include <optional>

// The answer of a script command that waits for the user. Its handler returns at once, so
// that no nested event loop runs other scripts' calls half-way through it, and answers later
// through resume; the sender of the command receives that answer (setReceiver), whichever
// of the two comes first.
class KRVScriptSuspension {
public:
    struct Answer {
        KRVScriptDescriptor result;
        int errorNumber = 0;
        QString errorString;
    };
    using Receiver = std::function<void(const Answer&)>;

    // Only the first answer counts.
    void resume(const Answer& answer);
    bool isResumed() const { return m_answer.has_value(); }
    void setReceiver(Receiver receiver);

private:
    void deliver();

    std::optional<Answer> m_answer;
    Receiver m_receiver;
};
