#include "platform/Sound.h"

#include "platform/Bundle.h"

#include <QFileInfo>

#ifdef TRALM_HAVE_SOUND
#include <QMap>
#include <QSoundEffect>
#include <QUrl>
#endif

#include <utility>

namespace pf {

namespace {

SoundHook& soundHook()
{
    static SoundHook hook;
    return hook;
}

} // namespace

void playSound(const QString& name)
{
    if (const SoundHook& hook = soundHook()) {
        hook(name);
        return;
    }
    // Only a plain file name of the bundle's sounds, never a path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return;
    const QString path = Bundle::path(QStringLiteral("sounds/") + name + QStringLiteral(".wav"));
    if (!QFileInfo(path).isFile())
        return;
#ifdef TRALM_HAVE_SOUND
    // An effect plays only while it lives: each sound is kept for the run.
    static QMap<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[name];
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
#endif
}

SoundHook setSoundHook(SoundHook hook)
{
    return std::exchange(soundHook(), std::move(hook));
}

} // namespace pf
