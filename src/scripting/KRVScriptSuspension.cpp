#include "scripting/KRVScriptSuspension.h"

void KRVScriptSuspension::resume(const Answer& answer)
{
    if (m_answer)
        return;
    m_answer = answer;
    deliver();
}

void KRVScriptSuspension::setReceiver(Receiver receiver)
{
    m_receiver = std::move(receiver);
    deliver();
}

void KRVScriptSuspension::deliver()
{
    if (!m_answer || !m_receiver)
        return;
    // Once: the receiver may be called while it sets up further calls.
    Receiver receiver = std::exchange(m_receiver, nullptr);
    receiver(*m_answer);
}
