#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>

#include <vector>

namespace rt {
namespace {

MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

OpenFileHandler &openFileHandler()
{
    static OpenFileHandler handler;
    return handler;
}

// The program's real dialogs, put in place by its windows.
MessageHandler &realMessageBox()
{
    static MessageHandler handler;
    return handler;
}

OpenFileHandler &realOpenFile()
{
    static OpenFileHandler handler;
    return handler;
}

QuestionHandler &questionHandler()
{
    static QuestionHandler handler;
    return handler;
}

QuestionHandler &realQuestion()
{
    static QuestionHandler handler;
    return handler;
}

struct HeldBy
{
    const void *owner = nullptr;
    LineHold hold;
};

// The rules put in place, newest last; the newest counts.
std::vector<HeldBy> &lineHolds()
{
    static std::vector<HeldBy> holds;
    return holds;
}

void refuse(const QString &line)
{
    if (!lineHolds().empty() && lineHolds().back().hold.refused)
        lineHolds().back().hold.refused(line);
}

bool programEnding()
{
    return !lineHolds().empty() && lineHolds().back().hold.ending && lineHolds().back().hold.ending();
}

} // namespace

QString programTitle() { return QStringLiteral("RAVELO"); }

void messageBox(const QString &text, const QString &title, MessageIcon icon)
{
    // Nothing may hold up the ending, and a box would hold the program up
    // until someone answered it.
    if (programEnding()) {
        refuse(text);
        return;
    }
    const Message message{text, title, icon, !lineHeld()};
    if (messageHandler()) {
        messageHandler()(message);
        return;
    }
    if (realMessageBox()) {
        realMessageBox()(message);
        return;
    }
    // No window to show it in: the message still reaches somebody.
    qWarning("%s: %s", qPrintable(title.isEmpty() ? programTitle() : title), qPrintable(text));
}

void messageBoxAfterwards(const QString &text, const QString &title, MessageIcon icon)
{
    if (messageHandler() || programEnding())
        return messageBox(text, title, icon);
    QTimer::singleShot(0, [text, title, icon] {
        // From the event loop: the input held back goes to its windows now,
        // as it would have without the box. Inside another's wait (the line
        // held) the box only shows, and the input stays held.
        if (!lineHeld())
            QCoreApplication::processEvents();
        messageBox(text, title, icon);
    });
}

QString openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    if (const QString line = lineHoldRefusal(); !line.isEmpty()) {
        refuse(line);
        return {};
    }
    if (openFileHandler())
        return openFileHandler()(caption, folder, filter);
    if (realOpenFile())
        return realOpenFile()(caption, folder, filter);
    return {};
}

bool askOkCancel(const Message &question, const QuestionHandler &answer)
{
    if (const QString line = lineHoldRefusal(); !line.isEmpty()) {
        refuse(questionRefusal(line, question));
        return false;
    }
    if (answer)
        return answer(question);
    if (questionHandler())
        return questionHandler()(question);
    if (realQuestion())
        return realQuestion()(question);
    return false;
}

QString questionRefusal(const QString &holderLine, const Message &question)
{
    return QStringLiteral("%1 \"%2\" was answered Cancel.").arg(holderLine, question.text);
}

void setLineHold(const void *owner, LineHold hold)
{
    clearLineHold(owner);
    lineHolds().push_back({owner, std::move(hold)});
}

void clearLineHold(const void *owner)
{
    std::erase_if(lineHolds(), [owner](const HeldBy &held) { return held.owner == owner; });
}

QString lineHoldRefusal()
{
    if (lineHolds().empty() || !lineHolds().back().hold.refusal)
        return {};
    return lineHolds().back().hold.refusal();
}

bool lineHeld() { return !lineHoldRefusal().isEmpty(); }

void setRealDialogs(MessageHandler messages, OpenFileHandler openFile, QuestionHandler questions)
{
    realMessageBox() = std::move(messages);
    realOpenFile() = std::move(openFile);
    realQuestion() = std::move(questions);
}

void setMessageHandler(MessageHandler handler) { messageHandler() = std::move(handler); }
void setOpenFileHandler(OpenFileHandler handler) { openFileHandler() = std::move(handler); }
void setQuestionHandler(QuestionHandler handler) { questionHandler() = std::move(handler); }

MessageRecorder::MessageRecorder()
{
    setMessageHandler([this](const Message &message) { m_messages.append(message); });
}

MessageRecorder::~MessageRecorder() { setMessageHandler({}); }

} // namespace rt
