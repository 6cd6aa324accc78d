/*
 * Runs one SXF read or write: checks the arguments, opens the file, calls the step given at
 * construction and closes the file. A write runs with a temporary font manager and an emptied user
 * colour list, which a scope object swaps back at the end; a read works directly on the drawing's
 * managers. The steps get this object back, and through it reach the general manager, the font
 * palettes and the figure names chosen during the run.
 */
#include "exchange/sxf/SXF_IO_Main.h"

#include "resources/KRVColorManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVGroup.h"

namespace {

// The tables a write makes for its file, the user colours its records number colours by and
// the font-name mapping, are the write's own: the drawing's are set aside for the run and
// given back, with the managers it held, however the run ends. Writing a file never changes
// the drawing written.
class WriteTables {
public:
    // The managers are copied before the font manager is replaced below. The colour manager stays
    // the same object, so its user colours are saved separately and emptied in place.
    explicit WriteTables(KRVGeneralManager& general)
        : m_general(general), m_managers(general.managersDic())
    {
        if (const std::shared_ptr<KRVColorManager> colors = general.colorManager()) {
            m_userColors = colors->userColors();
            colors->removeAllUserColors();
        }
        const std::shared_ptr<KRVFontManager> fonts = general.fontManager();
        std::shared_ptr<KRVFontManager> own =
            fonts ? fonts->emptyMappingForWrite() : std::make_shared<KRVFontManager>();
        // The general manager must already be owned by a shared_ptr, as it is when m_general holds
        // it.
        own->setGeneral(general.shared_from_this());
        general.setManager(std::move(own));
    }
    ~WriteTables()
    {
        // The managers go back first, so that the colours below are refilled in the drawing's own
        // colour manager, in their saved order.
        m_general.setManagersDic(m_managers);
        m_general.clearUsedItemsDictionary();
        if (const std::shared_ptr<KRVColorManager> colors = m_general.colorManager()) {
            colors->removeAllUserColors();
            for (const pf::Color& color : m_userColors)
                colors->addColor(color);
        }
    }
    // A copy would restore the drawing a second time.
    WriteTables(const WriteTables&) = delete;
    WriteTables& operator=(const WriteTables&) = delete;

private:
    KRVGeneralManager& m_general;
    const KRVGeneralManager::ManagersDictionary m_managers;
    QList<pf::Color> m_userColors;
};

} // namespace

SXF_IO_Main::SXF_IO_Main(WriteStep write, ReadStep read)
    : m_write(std::move(write)), m_read(std::move(read))
{
}

sxf::Error SXF_IO_Main::notSavedError()
{
    return {"write", "the font names were not confirmed: the file was not saved", 0, 0};
}

std::optional<sxf::Error> SXF_IO_Main::sxf_io_mainOnPath(
    const std::string& path, const std::string& author, const std::string& org,
    const std::string& translator, const std::string& version, double tolerance1, double tolerance2,
    int rw_flag, int fileType, std::shared_ptr<KRVGeneralManager> general)
{
    m_general = std::move(general);
    // Groups are keyed by address, so a name left from an earlier run could be matched to a
    // different group.
    m_partItemFigureNames.clear();
    m_groupFigureNames.clear();
    m_tolerance1 = tolerance1;
    m_tolerance2 = tolerance2;
    if (!m_general)
        return sxf::Error{"open", "no drawing to exchange", 0, 0};
    if (rw_flag != readFlag && rw_flag != writeFlag)
        return sxf::Error{"open", "neither a read nor a write (" + std::to_string(rw_flag) + ")", 0,
                          0};
    // Checked before the cast below, so that only the two known forms reach the library.
    if (fileType != int(sxf::Form::SFC) && fileType != int(sxf::Form::Part21))
        return sxf::Error{"open", "no SXF form " + std::to_string(fileType), 0, 0};
    const auto form = sxf::Form(fileType);

    if (rw_flag == writeFlag) {
        sxf::Writer writer;
        if (auto error = writer.open(path, form, {author, org, translator, version}))
            return error;
        // Made after the open, so a file that cannot be opened leaves the drawing untouched. The
        // tables last until close has returned, so the file is finished while they are still in
        // place.
        const WriteTables tables(*m_general);
        // A writer destroyed unclosed writes nothing: a failed step leaves no file.
        if (m_write) {
            if (auto error = m_write(*this, writer))
                return error;
        }
        return writer.close();
    }

    sxf::Reader reader;
    sxf::Header header;
    if (auto error = reader.open(path, form, header))
        return error;
    // Emptied only once the file has opened; a failed open keeps the drawing's user colours.
    if (const std::shared_ptr<KRVColorManager> colors = m_general->colorManager())
        colors->removeAllUserColors();
    // The step's error is held rather than returned at once, so that the reader is closed either
    // way.
    std::optional<sxf::Error> error;
    if (m_read)
        error = m_read(*this, reader, header);
    reader.close();
    return error;
}

std::optional<sxf::Error> SXF_IO_Main::askWindowsFontNames()
{
    // During a write this is the temporary font manager, so the palette works on the write's own
    // mapping. Without a font manager nothing is asked and the write goes on.
    const std::shared_ptr<KRVFontManager> fonts = m_general ? m_general->fontManager() : nullptr;
    if (fonts && !fonts->showMacToWindowsChangeFontNamePalette())
        return notSavedError();
    return std::nullopt;
}

void SXF_IO_Main::askMacFontNames()
{
    if (const std::shared_ptr<KRVFontManager> fonts =
            m_general ? m_general->fontManager() : nullptr)
        fonts->showWindowsToMacChangeFontNamePalette();
}

QString SXF_IO_Main::partItemFigureName(const QString& itemName) const
{
    return m_partItemFigureNames.value(itemName, itemName);
}

// Part items are keyed by name, so items of the same name share one figure name, and a later call
// replaces the earlier one.
void SXF_IO_Main::setPartItemFigureName(const QString& itemName, const QString& figureName)
{
    m_partItemFigureNames.insert(itemName, figureName);
}

QString SXF_IO_Main::groupFigureName(const KRVGroup& group) const
{
    return m_groupFigureNames.value(&group, group.groupName());
}

// Only the address is stored, so the group must stay alive for as long as its name is looked up.
// Two groups of the same name can have different figures.
void SXF_IO_Main::setGroupFigureName(const KRVGroup& group, const QString& figureName)
{
    m_groupFigureNames.insert(&group, figureName);
}
