/*
 * Shows sent messages as a list beside the full text of the chosen one. The rows are made once, in
 * the order of m_sent, and showChosen finds the message by the row's position, so the two must
 * stay in step. The constructor selects the first row at its end, which fills the text pane
 * without a click.
 */
#include "framework/mailer/screens/dlgHistorialCorreo.h"

#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mailer {

dlgHistorialCorreo::dlgHistorialCorreo(const QList<SentMail>& sent, QWidget* parent) : QDialog(parent), m_sent(sent)
{
    setObjectName(QStringLiteral("dlgHistorialCorreo"));
    setWindowTitle(QStringLiteral("Historial de correos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    lvwCorreos = new QTreeWidget(this);
    lvwCorreos->setObjectName(QStringLiteral("lvwCorreos"));
    lvwCorreos->setRootIsDecorated(false);
    lvwCorreos->setUniformRowHeights(true);
    lvwCorreos->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Para"), QStringLiteral("Asunto"),
                                 QStringLiteral("Usuario")});
    lvwCorreos->setStyleSheet(QStringLiteral("QTreeView::item { min-height: 36px; }"));
    // Creating an item with the tree as its parent appends it and makes the tree its owner. Row n
    // is therefore m_sent[n]; sorting the list on screen would break that match.
    for (const SentMail& mail : m_sent)
        new QTreeWidgetItem(lvwCorreos, {QLocale().toString(mail.time, QLocale::ShortFormat), mail.addresses,
                                         mail.subject, mail.user});
    // The subject takes what the date, the addresses and the user leave.
    QHeaderView* header = lvwCorreos->header();
    // Otherwise the last column, the user, would also take up spare width.
    header->setStretchLastSection(false);
    // Sets all columns at once, so it has to come before the subject's own mode, which it would
    // overwrite.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    lvwCorreos->setColumnWidth(0, 160);
    lvwCorreos->setColumnWidth(1, 130);
    lvwCorreos->setColumnWidth(3, 80);
    txtCorreo = new QPlainTextEdit(this);
    txtCorreo->setObjectName(QStringLiteral("txtCorreo"));
    txtCorreo->setReadOnly(true);
    cmdCerrar = new widgets::TouchButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCerrar);
    // The list beside the chosen message, so both keep their height above
    // a docked keyboard.
    auto* panes = new QHBoxLayout;
    // Stretch 3 to 2: of 900 pixels to share, the list gets about 540 and the message 360.
    panes->addWidget(lvwCorreos, 3);
    panes->addWidget(txtCorreo, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    setMinimumWidth(720);
    resize(940, 460);

    // Connected before the first row is selected below; otherwise that selection would leave the
    // text pane empty.
    connect(lvwCorreos, &QTreeWidget::currentItemChanged, this, &dlgHistorialCorreo::showChosen);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // With no messages there is no first row to select, so the text pane says so instead.
    if (m_sent.isEmpty())
        txtCorreo->setPlainText(QStringLiteral("No hay correos registrados para este destinatario."));
    else
        lvwCorreos->setCurrentItem(lvwCorreos->topLevelItem(0));
}

void dlgHistorialCorreo::showChosen()
{
    // With no current item the index is -1, and the test below leaves the pane as it is; it also
    // keeps `at` within the list.
    const int row = lvwCorreos->indexOfTopLevelItem(lvwCorreos->currentItem());
    if (row < 0 || row >= m_sent.size())
        return;
    const SentMail& mail = m_sent.at(row);
    // The date and the user are left out here, as the list beside shows them.
    txtCorreo->setPlainText(QStringLiteral("Para: ") + mail.addresses + u'\n' + QStringLiteral("Asunto: ")
                            + mail.subject + QStringLiteral("\n\n") + mail.body);
}

void dlgHistorialCorreo::showEvent(QShowEvent* event)
{
    // The size is fitted to the work area before the base class goes on with showing the window.
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
}

} // namespace mailer
