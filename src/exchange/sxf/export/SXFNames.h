#pragma once

#include "exchange/sxf/export/SXFExportLosses.h"
#include "exchange/sxf/lib/SXFTableRecords.h"
#include "platform/CP932.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringView>

#include <span>

// The names an SXF write gives layers, line types, figures and the sheet. A name field holds
// 256 bytes of CP932: a longer name is cut between characters, and a character CP932 has no
// form for goes as the stand-in Japanese drawings use, else as "?". Readers know layers and
// figures by name alone, so two names that come out alike must be told apart in the file.
class SXFNames {
public:
    // The bytes the name is written as.
    static QByteArray writtenForm(QStringView name) { return written(name, 0).bytes; }

    // Counts the name among the write's names with characters the file cannot hold, and
    // lists those characters, each once.
    static void countLosses(QStringView name, SXFExportLosses& losses)
    {
        const pf::CP932Copy copy = written(name, 0).copy;
        if (copy.replaced == 0)
            return;
        ++losses.replacedNames;
        SXFAddUnencodableCharacters(losses.unencodableNameCharacters, copy.unencodable);
    }

    // Whether a name given before is written as this one would be.
    bool isTaken(QStringView name) const { return m_taken.contains(writtenForm(name)); }

    // The name, or, when a name given before is written alike, the first of its written form
    // followed by "-2", "-3", … that is free (cut before the number when the field is full);
    // the name given is taken.
    QString take(const QString& name)
    {
        if (!isTaken(name)) {
            m_taken.insert(writtenForm(name));
            return name;
        }
        for (long n = 2;; ++n) {
            const QByteArray suffix = "-" + QByteArray::number(n);
            // Decoded from what is written: the "?" of a character without a form stays a "?".
            const QString candidate =
                pf::fromCP932(written(name, std::size_t(suffix.size())).bytes) +
                QString::fromLatin1(suffix);
            if (!isTaken(candidate)) {
                m_taken.insert(writtenForm(candidate));
                return candidate;
            }
        }
    }

private:
    struct Written {
        QByteArray bytes;
        pf::CP932Copy copy;
    };

    // The name as a name field receives it, cut to leave room for a suffix of that many bytes.
    static Written written(QStringView name, std::size_t room)
    {
        char field[SXFTextFieldSize] = {};
        const pf::CP932Copy copy =
            pf::copyToCP932(name, std::span<char>(field, SXFTextFieldSize - room));
        return {QByteArray(field, qsizetype(copy.length)), copy};
    }

    QSet<QByteArray> m_taken;
};
