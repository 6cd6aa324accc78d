#include "ui/controls/KRVComboBox.h"

#include "ui/controls/KRVTextField.h"

namespace {

// The box's line edit: the box answers for it.
class KRVComboBoxTextField : public KRVTextField {
public:
    explicit KRVComboBoxTextField(KRVComboBox& box) : KRVTextField(&box), m_box(box) {}

    bool textShouldEndEditing() override
    {
        // An "=" entry waits for its calculation: nothing is refused yet.
        if (!m_box.textShouldEndEditing())
            return text().startsWith(u'=') ? false : refuseText();
        keepShownText();
        return true;
    }

private:
    KRVComboBox& m_box;
};

} // namespace

KRVComboBox::KRVComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setLineEdit(new KRVComboBoxTextField(*this));
}

bool KRVComboBox::standardEnding()
{
    return !m_delegate || m_delegate(*this);
}
