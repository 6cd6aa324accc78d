#include "commands/create/KRVCreateTextByMouseCommand.h"

#include "annotations/KRVText.h"
#include "shapes/KRVDrawingView.h"

KRVCreateTextByMouseCommand::KRVCreateTextByMouseCommand()
    : KRVCreateInRectByMouseCommand(QStringLiteral("width"), QStringLiteral("height"))
{
}

QString KRVCreateTextByMouseCommand::shapeClassName() const
{
    return KRVText::className();
}

void KRVCreateTextByMouseCommand::didAddShape(const std::shared_ptr<KRVRectangle>& shape,
                                              const pf::Event& last, KRVDrawingView* view)
{
    if (view)
        view->startEditingShape(shape, last);
}
