// The text commands of a text area with the ranges, texts and settings a script may send: the
// first bytes are the text, then each command takes a kind, a location, a length, texts and a
// settings record from the bytes. A command never crashes, a refused range leaves the text as it
// was with -1719, an accepted one changes its length by what it replaced, and the attribute runs
// always cover the text.

#include "FuzzSupport.h"

#include "annotations/KRVText.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptDescriptor.h"

namespace {

// The short texts of the commands.
QString textAreaCommandText(fuzz::ByteReader& reader)
{
    return QString::fromUtf8(reader.bytes(16));
}

// Keys of text settings and a few that are none, with values of every kind a record holds.
QVariantMap textAreaSettingsFrom(fuzz::ByteReader& reader)
{
    static const char* const keys[] = {"ftNm", "fGcl", "bGcl", "kErn",           "oBqn",
                                       "eXps", "uLsy", "zzzz", "scriptingLength"};
    QVariantMap settings;
    for (int count = reader.take<uint8_t>() % 4; count > 0; --count) {
        const QString key = QLatin1String(keys[reader.take<uint8_t>() % std::size(keys)]);
        switch (reader.take<uint8_t>() % 4) {
        case 0:
            settings.insert(key, textAreaCommandText(reader));
            break;
        case 1:
            settings.insert(key, reader.take<double>());
            break;
        case 2:
            settings.insert(key,
                            QVariant::fromValue(pf::Color(reader.take<uint8_t>() / 255.0, 0, 0)));
            break;
        default:
            settings.insert(key, QStringLiteral("DejaVu Sans ") + textAreaCommandText(reader));
            break;
        }
    }
    return settings;
}

bool textAreaRefusesRange(long location, long length, qsizetype size)
{
    return location < 1 || length < 0 || location - 1 + length > long(size);
}

void checkTextAreaRunsCover(const KRVText& area)
{
    qsizetype covered = 0;
    for (const pf::TextRun& run : area.contents().runs())
        covered += run.length;
    fuzz::check(covered == area.contents().length(), "the runs cover the text");
}

} // namespace

TRALM_FUZZ_TARGET(text_area_commands)
{
    fuzz::ByteReader reader(data, size);
    KRVText area;
    const QString first = textAreaCommandText(reader);
    area.setContents(first + textAreaCommandText(reader));
    while (!reader.atEnd()) {
        const uint8_t kind = reader.take<uint8_t>() % 5;
        const long location = reader.take<qint16>();
        const long length = reader.take<qint16>();
        const QString target = textAreaCommandText(reader);
        const QString string = textAreaCommandText(reader);
        const pf::TextStorage before = area.contents();
        const qsizetype size = before.length();
        const QMap<QString, KRVScriptDescriptor> arguments{
            {QStringLiteral("location"), KRVScriptDescriptor::integer(qint32(location))},
            {QStringLiteral("length"), KRVScriptDescriptor::integer(qint32(length))},
            {QStringLiteral("targetString"), KRVScriptDescriptor::text(target)},
            {QStringLiteral("withString"), KRVScriptDescriptor::text(string)}};
        KRVScriptCommand command(QStringLiteral("text"), {}, arguments);
        KRVScriptCommand::RunningScope running(command);
        const bool refused = textAreaRefusesRange(location, length, size);
        switch (kind) {
        case 0: {
            const auto found = area.searchCharactorsScriptCommand(command);
            fuzz::check(found.has_value() != refused, "a search range is taken or refused");
            if (found)
                fuzz::check(*found == -1 || (*found >= location && *found <= location + length),
                            "a match lies within the range");
            break;
        }
        case 1:
            area.replaceCharactorsScriptCommand(command);
            if (!refused)
                fuzz::check(area.contents().length() == size - length + string.size(),
                            "the range is replaced");
            break;
        case 2:
            area.setAttributesScriptCommand(command, textAreaSettingsFrom(reader));
            if (!refused)
                fuzz::check(area.contents().string() == before.string(),
                            "attributes leave the characters");
            break;
        case 3: {
            const long count = area.replaceStringScriptCommand(command).value_or(-1);
            fuzz::check(count >= 0, "a replace with both texts answers a count");
            fuzz::check(area.contents().length() == size + count * (string.size() - target.size()),
                        "every match is replaced");
            break;
        }
        default:
            area.setScriptingAttributes(textAreaSettingsFrom(reader));
            break;
        }
        if (refused && kind <= 2) {
            fuzz::check(command.scriptErrorNumber() == KRVScriptCommand::errorInvalidIndex,
                        "a refused range answers -1719");
            fuzz::check(area.contents() == before, "a refused range changes nothing");
        }
        checkTextAreaRunsCover(area);
    }
    return 0;
}
