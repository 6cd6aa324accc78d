#pragma once

#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVManager.h"

#include <QList>
#include <QString>

#include <optional>

struct Userdefined_Colour_StructDF;

// Posted by the stroke and fill colour buttons of the tool panel. The object is
// the button, a QObject whose property "selectedColor" holds the pf::Color
// chosen (no value: no colour); the user info names, under "currentDocument",
// the document (a KRVDocument object value) the panel works on.
inline const QString KRVRequestCurrentStrokeColorChangeNotification =
    QStringLiteral("requestCurrentStrokeColorChange");
inline const QString KRVRequestCurrentFillColorChangeNotification =
    QStringLiteral("requestCurrentFillColorChange");

// A document's colours: the sixteen predefined SXF colours with their codes 1 to
// 16, the user colours that follow them from code 17, and the current stroke and
// fill colours that new shapes get.
//
// In the positional archive the user list is the document's colour table: shapes
// store their colours as positions in it, and the manager rebuilds it from the
// colours in use whenever it writes itself. Colours match by isEqualToColor.
class KRVColorManager : public KRVManager {
public:
    using OptionalColor = std::optional<pf::Color>;

    static QString className() { return QStringLiteral("KRVColorManager"); }
    QString managerClassName() const override { return className(); }

    // The predefined colours, no user colours, a black stroke and no fill;
    // observes the current colour requests of the tool panel.
    KRVColorManager();
    ~KRVColorManager() override;

    // Slot 0 holds no colour, slots 1 to 16 the predefined colours by code.
    static const QList<OptionalColor>& items();
    const QList<pf::Color>& userColors() const { return m_userColors; }
    // Appends, duplicates included.
    void addColor(const pf::Color& color);
    void removeAllUserColors() { m_userColors.clear(); }
    // True when a user colour equals it, and for no colour.
    bool isContainingUserColor(const OptionalColor& color) const;
    // Puts the colours of the codes in front of the user list, in ascending code
    // order. Codes that name no colour are passed over.
    void insertColorToUserColorsFromIndexSet(const pf::IndexSet& codes);
    // How many user colours the colour text form, two decimals a component, gives back
    // changed: a drawing saved in the property-list form opens with them rounded.
    long countOfUserColorsTheTextFormRounds() const;

    // Codes 1 to 16 the predefined colours, 17 and up the user colours; none
    // below 1 or past the user list.
    OptionalColor colorFromSxfCode(int code) const;
    // The code (1 to 16) of the first equal predefined colour, else KRVNotFound.
    long sxfCodeOfDefinedColor(const OptionalColor& color) const;
    // The predefined code, else 17 plus the first equal user colour's position,
    // else KRVNotFound.
    long sxfCodeFromColor(const OptionalColor& color) const;
    // The first equal user colour's position, else KRVNotFound: what shapes store.
    long indexFromColor(const OptionalColor& color) const;
    // None for KRVNotFound and positions past the end.
    OptionalColor colorFromIndex(unsigned long index) const;
    // "black" … "darkgray" for 1 to 16, else "default".
    static QString colorNameFromSxfCode(qint64 code);
    // Exact, case-sensitive match of a predefined name, else KRVNotFound.
    static long sxfCodeFromColorName(const QString& name);
    static OptionalColor colorFromName(const QString& name);

    const OptionalColor& currentStrokeColor() const { return m_currentStrokeColor; }
    void setCurrentStrokeColor(const OptionalColor& color) { m_currentStrokeColor = color; }
    const OptionalColor& currentFillColor() const { return m_currentFillColor; }
    void setCurrentFillColor(const OptionalColor& color) { m_currentFillColor = color; }
    // The colour of the current code, which stays 0: none.
    long currentCode() const { return m_currentCode; }
    OptionalColor currentColor() const;

    void receiveRequestCurrentStrokeColorChange(const pf::Notification& notification);
    void receiveRequestCurrentFillColorChange(const pf::Notification& notification);

    // Components times 255, truncated toward zero. False, and the record left as
    // it was, without a colour.
    bool archiveUserColorToSXFStruct(Userdefined_Colour_StructDF& record,
                                     const OptionalColor& color) const;

    // [class name, [user colours as text], stroke colour as text or the
    // not-found marker, fill colour likewise]. First rebuilds the user list from
    // the colours the document's shapes use, predefined ones in front.
    QVariantList arrayOfArchiveManager() override;
    static std::shared_ptr<KRVColorManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // Keyed archive: the owner only. Shapes of that form keep their colour
    // objects, so the user list and the current colours start afresh.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    // The colour the request is for, when it is meant for this manager's
    // document; nullopt when it is not.
    std::optional<OptionalColor> requestedColor(const pf::Notification& notification) const;

    QList<pf::Color> m_userColors;
    long m_currentCode = 0;
    OptionalColor m_currentFillColor;
    OptionalColor m_currentStrokeColor = pf::Color::blackColor();
    pf::ObserverToken m_strokeRequestObserver;
    pf::ObserverToken m_fillRequestObserver;
};
