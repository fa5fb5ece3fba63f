#pragma once

#include "framework/ui/MessageService.h"

#include <QMutex>
#include <QStringList>

// Stands in for the message service where a test cannot know beforehand
// which message comes, or from which of the threads or programs racing:
// every message text and input prompt is kept in order of arrival, each box
// is closed without choosing and each input cancelled. The service
// installed before comes back when it goes.
class KeptMessages final : public ui::MessageService
{
public:
    KeptMessages();
    ~KeptMessages() override;
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;

    ui::Answer message(QWidget* parent, const ui::Message& message) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }

    QStringList texts() const;

private:
    ui::MessageService* m_previous;
    mutable QMutex m_guard;
    QStringList m_texts;
};
