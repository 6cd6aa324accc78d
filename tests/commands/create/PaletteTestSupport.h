#pragma once

#include "app/KRVDocumentController.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVNumericPaletteController.h"

#include <QPushButton>

#include <deque>
#include <functional>
#include <memory>

namespace palettetest {

using Answer = std::function<void(KRVNumericPaletteController&)>;
using Button = KRVNumericPaletteController::Button;

// Plays the user's part in a kind of palette's modal runs: each run takes the next answer
// (none: the run ends as if the window were closed). Counts the runs.
template <class Palette> struct ModalAnswers {
    std::deque<std::function<void(Palette&)>> answers;
    int runs = 0;
    typename Palette::ModalRunnerScope scope{[this](Palette& p) {
        ++runs;
        if (answers.empty())
            return;
        const auto answer = std::move(answers.front());
        answers.pop_front();
        answer(p);
    }};
};
using PaletteAnswers = ModalAnswers<KRVNumericPaletteController>;

inline void press(KRVNumericPaletteController& palette, Button button)
{
    QPushButton& pushed = button == Button::OK    ? palette.okButton()
                          : button == Button::REC ? palette.recButton()
                                                  : palette.cancelButton();
    pushed.click();
}

// Types the figures into the two fields and presses the button.
inline Answer typeAndPress(QString width, QString height, Button button = Button::OK)
{
    return [=](KRVNumericPaletteController& palette) {
        palette.widthCombo().setText(width);
        palette.heightCombo().setText(height);
        press(palette, button);
    };
}

// The document made the application's current one, with preset values of its own, for as
// long as it lives.
struct CurrentPresets {
    std::shared_ptr<KRVValuesInAdvanceManager> presets =
        std::make_shared<KRVValuesInAdvanceManager>();

    explicit CurrentPresets(const std::shared_ptr<KRVDocument>& document,
                            const std::shared_ptr<KRVGeneralManager>& general)
    {
        presets->setGeneral(general);
        general->setManager(presets);
        KRVDocumentController::sharedDocumentController().setCreatingDocument(document);
    }
    ~CurrentPresets() { KRVDocumentController::sharedDocumentController().setCreatingDocument({}); }
};

} // namespace palettetest
