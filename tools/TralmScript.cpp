// tralm-script: sends script commands to the running program over the session bus.
//
//   tralm-script COMMAND [TARGET] [key=value ...]
//   tralm-script -f FILE        one command a line; empty lines and lines starting with # skipped
//   tralm-script Dictionary     the scripting definition (the bus method Dictionary())
//   tralm-script --help         the usage; needs no bus
//
// TARGET is an object path (documents[1]/sections["Plan"]/rects[id:SSO-1-5]/.scriptingBounds)
// or, for open, sortedFiles and the document metadata commands, drawing files. Values use the
// syntax of KRVScriptValueText. The reply is printed in that syntax; a script error prints "error
// N: text" and ends with status 2. Status 1 is kept for "Tralm cannot be reached"; what the tool
// finds wrong itself (a command line or file it cannot read, a reply it cannot read) ends with
// status 3, so that a script can tell the three apart.

#include "scriptbus/KRVScriptBus.h"
#include "scriptbus/KRVScriptBusCoding.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVScriptValueText.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <limits>

namespace {

constexpr int exitUnreachable = 1;
constexpr int exitScriptError = 2;
constexpr int exitToolError = 3;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

const char* const usageLines = "usage: tralm-script COMMAND [TARGET] [key=value ...]\n"
                               "       tralm-script -f FILE\n"
                               "       tralm-script Dictionary\n"
                               "       tralm-script --help\n";

// What --help prints: the usage, then what the words mean. It needs no bus, so it works where
// the program cannot be reached.
void printUsage()
{
    out() << usageLines
          << "\n"
             "Sends a script command to the running Tralm over the D-Bus session bus and prints\n"
             "its answer.\n"
             "\n"
             "  COMMAND      get, set, count, exists, make, open, close, quit, or any command\n"
             "               the scripting definition lists (tralm-script Dictionary prints it)\n"
             "  TARGET       the object the command acts on, from the application down:\n"
             "               documents[1]/sections[\"Plan\"]/rects[id:SSO-1-5]/.scriptingBounds;\n"
             "               for open, sortedFiles, getDocumentMetaData and\n"
             "               setDocumentMetaData, drawing files\n"
             "  key=value    an argument of the command: to=12.5, at=ref(documents[1]/layers),\n"
             "               withProperties={xOrigin = 10; yOrigin = 20;}, colr=rgb(65535, 0, 0)\n"
             "  -f FILE      the commands of a file, one a line; empty lines and lines starting\n"
             "               with # are skipped\n"
             "  -h, --help   this text\n"
             "\n"
             "Exit status: 0 done; 1 Tralm cannot be reached; 2 a script error (\"error N: text\"\n"
             "on the error output); 3 a command line, file or reply tralm-script cannot read.\n"
             "The scripting guide (docs/scripting.md) tells the rest.\n";
    out().flush();
}

// The words of a command line written in a file: blanks separate them except inside quotes
// and brackets, which stay part of the word.
QStringList splitWords(const QString& line)
{
    QStringList words;
    QString word;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            word += c;
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                word += line[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c.isSpace() && depth == 0) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (QStringLiteral("([{<").contains(c))
            ++depth;
        else if (QStringLiteral(")]}>").contains(c) && depth > 0)
            --depth;
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// "key=value" with a plain key: the key's length, else 0.
qsizetype argumentKeyLength(const QString& word)
{
    qsizetype i = 0;
    while (i < word.size() && (word[i].isLetterOrNumber() || word[i] == QLatin1Char('_')))
        ++i;
    return i > 0 && i < word.size() && word[i] == QLatin1Char('=') ? i : 0;
}

// The status of a reply that is an error: a script error, or no answer from the program.
int errorStatus(const QDBusMessage& reply)
{
    if (reply.errorName().startsWith(QLatin1String("org.tralm.Error."))) {
        // The message is "N: text" already.
        err() << "error " << reply.errorMessage() << "\n";
        return exitScriptError;
    }
    err() << "tralm-script: " << reply.errorMessage() << "\n";
    return exitUnreachable;
}

// The scripting definition, which the bus gives by a method of its own rather than as a
// script command; printed as it comes (a property list).
int printDictionary(const QStringList& words)
{
    if (words.size() > 1) {
        err() << "tralm-script: Dictionary takes nothing more: " << words.at(1) << "\n";
        return exitToolError;
    }
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        KRVScriptBus::serviceName(), KRVScriptBus::objectPath(), KRVScriptBus::interfaceName(),
        QStringLiteral("Dictionary")));
    if (reply.type() == QDBusMessage::ErrorMessage)
        return errorStatus(reply);
    if (reply.arguments().size() != 1 || reply.arguments().first().typeId() != QMetaType::QString) {
        err() << "tralm-script: the reply is unreadable: no text\n";
        return exitToolError;
    }
    out() << reply.arguments().first().toString();
    out().flush();
    return 0;
}

// Sends one command; the exit status.
int send(const QStringList& words)
{
    if (words.isEmpty()) {
        err() << usageLines;
        return exitToolError;
    }
    const QString command = words.first();
    // As the guide writes it, with or without the brackets of the bus method.
    if (command == QLatin1String("Dictionary") || command == QLatin1String("Dictionary()"))
        return printDictionary(words);
    KRVScriptDescriptor direct;
    QMap<QString, KRVScriptDescriptor> arguments;
    KRVScriptDescriptor files = KRVScriptDescriptor::list();
    for (const QString& word : words.mid(1)) {
        QString error;
        if (const qsizetype keyLength = argumentKeyLength(word)) {
            auto value = KRVScriptValueText::parse(word.mid(keyLength + 1), error);
            if (!value) {
                err() << "tralm-script: " << word.left(keyLength) << ": " << error << "\n";
                return exitToolError;
            }
            arguments.insert(word.left(keyLength), *value);
        } else if (command == QLatin1String("open") || command == QLatin1String("sortedFiles") ||
                   command == QLatin1String("getDocumentMetaData") ||
                   command == QLatin1String("setDocumentMetaData")) {
            // The program runs elsewhere: paths are made whole here.
            files.appendItem(KRVScriptDescriptor::typedData(
                KRVScriptDescriptor::typeFileURL,
                QUrl::fromLocalFile(QFileInfo(word).absoluteFilePath()).toString().toUtf8()));
        } else if (!direct.isNull()) {
            err() << "tralm-script: one target only: " << word << "\n";
            return exitToolError;
        } else if (auto specifier = KRVScriptSpecifier::fromPath(word, error)) {
            direct = KRVScriptDescriptor::specifier(specifier);
        } else {
            QString valueError;
            auto value = KRVScriptValueText::parse(word, valueError);
            if (!value) {
                err() << "tralm-script: " << word << ": " << error << "\n";
                return exitToolError;
            }
            direct = *value;
        }
    }
    // Files to sort are a list, even one.
    if (files.count() > 0)
        direct =
            files.count() == 1 && command != QLatin1String("sortedFiles") ? files.itemAt(1) : files;

    QDBusMessage call =
        QDBusMessage::createMethodCall(KRVScriptBus::serviceName(), KRVScriptBus::objectPath(),
                                       KRVScriptBus::interfaceName(), QStringLiteral("Send"));
    call << command << QVariant::fromValue(QDBusVariant(KRVDBusValueFromScriptDescriptor(direct)))
         << KRVDBusArgumentsFromScriptArguments(arguments);
    // A command may wait for the user (a close that asks about unsaved changes).
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, std::numeric_limits<int>::max());
    if (reply.type() == QDBusMessage::ErrorMessage)
        return errorStatus(reply);
    QString error;
    const auto result = reply.arguments().isEmpty()
                            ? std::optional(KRVScriptDescriptor())
                            : KRVScriptDescriptorFromDBusValue(reply.arguments().first(), error);
    if (!result) {
        err() << "tralm-script: the reply is unreadable: " << error << "\n";
        return exitToolError;
    }
    if (!result->isNull())
        out() << KRVScriptValueText::format(*result) << "\n";
    out().flush();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // Asked before the bus is touched: the usage is there with or without one.
    if (!arguments.isEmpty() && (arguments.first() == QLatin1String("--help") ||
                                 arguments.first() == QLatin1String("-h"))) {
        printUsage();
        return 0;
    }
    if (arguments.size() == 2 && arguments.first() == QLatin1String("-f")) {
        QFile file(arguments.at(1));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            err() << "tralm-script: " << file.fileName() << ": " << file.errorString() << "\n";
            return exitToolError;
        }
        QTextStream lines(&file);
        while (!lines.atEnd()) {
            const QString line = lines.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (const int status = send(splitWords(line)))
                return status;
        }
        return 0;
    }
    return send(arguments);
}
