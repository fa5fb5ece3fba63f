#include "framework/mailer/screens/dlgHistorialCorreo.h"

#include "framework/widgets/TouchButton.h"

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
    for (const SentMail& mail : m_sent)
        new QTreeWidgetItem(lvwCorreos, {QLocale().toString(mail.time, QLocale::ShortFormat), mail.addresses,
                                         mail.subject, mail.user});
    lvwCorreos->header()->setSectionResizeMode(QHeaderView::Interactive);
    lvwCorreos->setColumnWidth(0, 150);
    lvwCorreos->setColumnWidth(1, 180);
    lvwCorreos->setColumnWidth(2, 220);
    txtCorreo = new QPlainTextEdit(this);
    txtCorreo->setObjectName(QStringLiteral("txtCorreo"));
    txtCorreo->setReadOnly(true);
    cmdCerrar = new widgets::TouchButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwCorreos, 3);
    layout->addWidget(txtCorreo, 2);
    layout->addLayout(buttons);
    setMinimumSize(600, 420);
    resize(760, 540);

    connect(lvwCorreos, &QTreeWidget::currentItemChanged, this, &dlgHistorialCorreo::showChosen);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    if (m_sent.isEmpty())
        txtCorreo->setPlainText(QStringLiteral("No hay correos registrados para este destinatario."));
    else
        lvwCorreos->setCurrentItem(lvwCorreos->topLevelItem(0));
}

void dlgHistorialCorreo::showChosen()
{
    const int row = lvwCorreos->indexOfTopLevelItem(lvwCorreos->currentItem());
    if (row < 0 || row >= m_sent.size())
        return;
    const SentMail& mail = m_sent.at(row);
    txtCorreo->setPlainText(QStringLiteral("Para: ") + mail.addresses + u'\n' + QStringLiteral("Asunto: ")
                            + mail.subject + QStringLiteral("\n\n") + mail.body);
}

} // namespace mailer
