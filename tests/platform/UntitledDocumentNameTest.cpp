/*
 * Checks the name picked for a new document against a table of names already taken.
 */
#include "platform/UntitledDocumentName.h"

#include <gtest/gtest.h>

TEST(UntitledDocumentName, ANewDocumentTakesTheFirstNameNoOpenDocumentHas)
{
    // The lowest free number wins, whatever the list's order: "Untitled" and "Untitled 3" taken
    // gives "Untitled 2". Names count whole, so "Untitled 2.vexo" leaves "Untitled 2" free.
    struct Row {
        const char* name;
        QStringList taken;
        QString expected;
    } rows[] = {
        {"the first new document", {}, QStringLiteral("Untitled")},
        {"beside documents with files", {"flange.vexo", "survey_plan.sfc"}, "Untitled"},
        {"beside the first", {"Untitled"}, "Untitled 2"},
        {"beside two", {"Untitled 2", "Untitled"}, "Untitled 3"},
        {"a closed one's name is free again", {"Untitled", "Untitled 3"}, "Untitled 2"},
        {"the first is free again", {"Untitled 2"}, "Untitled"},
        {"a file named like a number is no new document",
         {"Untitled", "Untitled 2.vexo"},
         "Untitled 2"},
    };
    for (const Row& row : rows) {
        // Rows share one check, so a failure needs the row's name to be traceable.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::untitledDocumentName(row.taken), row.expected);
    }
}
