/*
 * Holds a modal, frameless window open until the collection allows it to close. Each button asks
 * cMainRecoleccion, and leaveIf acts on the answer. Only a true answer sets m_leaving, the flag
 * that reject and closeEvent consult before they let QDialog close.
 */
#include "libs/cashdrop/frmLockScreen.h"

#include "framework/core/Vb.h"
#include "libs/cashdrop/cMainRecoleccion.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashdrop {

namespace {

QFont boldFont(int points)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

} // namespace

frmLockScreen::frmLockScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmLockScreen"));
    setModal(true);
    setFixedSize(vb::TwipsToPixels(8730), vb::TwipsToPixels(6195));

    m_label = new QLabel(QStringLiteral("Realice el egreso por recolección parcial para continuar"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(boldFont(24));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);

    m_accept = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_accept->setObjectName(QStringLiteral("btnAceptar"));
    m_cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* button : {m_accept, m_cancel}) {
        button->setFont(boldFont(18));
        button->setFixedSize(vb::TwipsToPixels(3000), vb::TwipsToPixels(1000));
        // Keeps Enter from pressing a button as the dialog's default.
        button->setAutoDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 1);
    layout->addLayout(buttons);

    // A null m_collection counts as a refusal, for both buttons. SetObjects therefore has to come
    // before the dialog is shown, or neither button can close it.
    connect(m_accept, &QPushButton::clicked, this, [this] {
        leaveIf(m_collection && m_collection->GenerarEgreso(), QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        leaveIf(m_collection && m_collection->EvadirEgreso(), QDialog::Rejected);
    });
}

void frmLockScreen::SetObjects(cMainRecoleccion* collection)
{
    m_collection = collection;
}

void frmLockScreen::leaveIf(bool allowed, int result)
{
    if (!allowed)
        return;
    // Set before done, so the guards below already give way while the dialog closes. Nothing
    // clears the flag, so one object serves one showing.
    m_leaving = true;
    done(result);
}

// QDialog turns Escape into a call of reject, which is why the guard sits here as well as in
// closeEvent.
void frmLockScreen::reject()
{
    if (m_leaving)
        QDialog::reject();
}

void frmLockScreen::closeEvent(QCloseEvent* event)
{
    if (m_leaving)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace cashdrop
