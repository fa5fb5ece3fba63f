/*
 * Lets the user build a list of texts from paged option buttons and free entry, then hands it back
 * as one string. The caller sets Indicaciones and Valores and calls Showdata(), which splits both;
 * from then on the list widget holds the working copy, and Indicaciones stays untouched until
 * acceptChoice() writes the joined list back. Paging only relabels the same fixed set of buttons
 * through ShowOptionPage(). Aceptar and Cancelar both leave through finish(), whose argument says
 * whether the choice was accepted.
 */
#include "libs/backtools/dlgIndi.h"

#include "framework/ui/DialogRunner.h"
#include "framework/widgets/TouchButton.h"
#include "libs/backtools/Indications.h"
#include "libs/backtools/dlgKb.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace backtools {

using widgets::TouchButton;

namespace {

// Switches autoDefault off so that Enter in the dialog presses none of these buttons.
TouchButton* makeButton(QWidget* parent, const char* name, const QString& caption, int points = 12)
{
    auto* b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setTextSize(points);
    b->setAutoDefault(false);
    return b;
}

const QColor kGreen(0x2E, 0x7D, 0x32);

} // namespace

dlgIndi::dlgIndi(QWidget* parent)
    : SelfClosingDialog(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("dlgIndi"));
    setWindowTitle(QStringLiteral("Indicaciones"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));

    m_list->setObjectName(QStringLiteral("lstInfo"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont = m_list->font();
    listFont.setPointSize(15);
    listFont.setBold(true);
    m_list->setFont(listFont);
    m_list->setWordWrap(true);

    m_up = makeButton(this, "cmdUp", QStringLiteral("Subir"));
    m_down = makeButton(this, "cmdDown", QStringLiteral("Bajar"));
    m_remove = makeButton(this, "cmdQuitar", QStringLiteral("Quitar"));
    m_prevPage = makeButton(this, "cmdPagAnterior", QStringLiteral("< Anterior"));
    m_nextPage = makeButton(this, "cmdPagSiguiente", QStringLiteral("Siguiente >"));
    auto* text = makeButton(this, "cmdTexto", QStringLiteral("Texto libre"), 13);
    auto* ok = makeButton(this, "cmdAceptar", QStringLiteral("&Aceptar"), 14);
    auto* cancel = makeButton(this, "cmdCancelar", QStringLiteral("&Cancelar"), 14);
    text->setBackColor(kGreen);
    text->setForeColor(Qt::white);
    ok->setBackColor(QColor(0x1F, 0x4E, 0x79));
    ok->setForeColor(Qt::white);
    cancel->setBackColor(QColor(0xC6, 0x28, 0x28));
    cancel->setForeColor(Qt::white);
    m_prevPage->setEnabled(false);
    m_nextPage->setEnabled(false);

    auto* options = new QGridLayout;
    options->setSpacing(5);
    // The buttons are created once and stay hidden until a page gives them a caption. They fill
    // rows of four: button 9 lands in row 2, column 1, counting from 0.
    for (int i = 0; i < kOptionsPerPage; ++i) {
        auto* b = makeButton(this, "", QString(), 12);
        b->setObjectName(QStringLiteral("lblBtn_%1").arg(i));
        b->setBackColor(kGreen);
        b->setForeColor(Qt::white);
        b->setMinimumSize(140, 64);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { optionTapped(i); });
        options->addWidget(b, i / 4, i % 4);
        m_options.append(b);
    }

    connect(m_up, &QPushButton::clicked, this, &dlgIndi::selectPrevious);
    connect(m_down, &QPushButton::clicked, this, &dlgIndi::selectNext);
    connect(m_remove, &QPushButton::clicked, this, &dlgIndi::removeSelected);
    connect(m_prevPage, &QPushButton::clicked, this, &dlgIndi::previousPage);
    connect(m_nextPage, &QPushButton::clicked, this, &dlgIndi::nextPage);
    connect(text, &QPushButton::clicked, this, &dlgIndi::freeText);
    connect(ok, &QPushButton::clicked, this, &dlgIndi::acceptChoice);
    connect(cancel, &QPushButton::clicked, this, &dlgIndi::cancelChoice);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_up);
    listButtons->addWidget(m_down);
    listButtons->addWidget(m_remove);
    auto* left = new QVBoxLayout;
    left->addLayout(listButtons);
    left->addWidget(m_list, 1);

    auto* pageButtons = new QHBoxLayout;
    pageButtons->addWidget(text, 2);
    pageButtons->addWidget(m_prevPage, 1);
    pageButtons->addWidget(m_nextPage, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(options, 1);
    right->addLayout(pageButtons);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    for (TouchButton* b : {ok, cancel})
        b->setMinimumSize(170, 60);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(1000, 720);
    UpdateListButtons();
}

void dlgIndi::Showdata()
{
    m_list->clear();
    m_list->addItems(splitIndications(Indicaciones));
    m_values = splitOptionValues(Valores);
    m_pages = optionPageCount(m_values.size());
    m_page = 1;
    ShowOptionPage(1);
    if (m_list->count() > 0)
        select(0);
    m_prevPage->setEnabled(false);
    m_nextPage->setEnabled(m_pages > 1);
    UpdateListButtons();
}

void dlgIndi::ShowOptionPage(int page)
{
    // A page outside 1 to m_pages leaves the buttons as they are.
    if (page < 1 || page > m_pages)
        return;
    // The loop reads one caption per button, so optionPage must return kOptionsPerPage entries
    // even for a short last page; an empty one hides its button.
    const QStringList captions = optionPage(m_values, page);
    for (int i = 0; i < kOptionsPerPage; ++i) {
        TouchButton* b = m_options[i];
        QString face = captions[i];
        // A single & in a Qt button text marks a shortcut letter and is not drawn, so the caption
        // A & B has to be set as A && B. The tag keeps the plain text, which is what
        // optionTapped() adds to the list.
        face.replace(QLatin1Char('&'), QStringLiteral("&&"));
        b->setCaption(face);
        b->setTag(captions[i]);
        b->setVisible(!captions[i].isEmpty());
    }
}

void dlgIndi::UpdateListButtons()
{
    const bool any = m_list->count() > 0;
    m_up->setEnabled(any);
    m_down->setEnabled(any);
    m_remove->setEnabled(any);
}

QStringList dlgIndi::chosen() const
{
    QStringList items;
    for (int r = 0; r < m_list->count(); ++r)
        items << m_list->item(r)->text();
    return items;
}

int dlgIndi::selectedRow() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // A QListWidget can have a current item that is not selected, so both are checked before a row
    // counts as chosen.
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void dlgIndi::select(int row)
{
    if (row < 0 || row >= m_list->count()) {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
        return;
    }
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void dlgIndi::optionTapped(int index)
{
    // isVisible() is also false while the dialog itself is hidden, so taps count only on an option
    // that is on show.
    if (index < 0 || index >= m_options.size() || !m_options[index]->isVisible())
        return;
    m_list->addItem(m_options[index]->tagText());
    UpdateListButtons();
}

void dlgIndi::selectPrevious()
{
    const int row = selectedRow();
    // Row 0 and -1 both stop here, so moving up does not wrap.
    if (row > 0)
        select(row - 1);
}

void dlgIndi::selectNext()
{
    const int row = selectedRow();
    if (row + 1 < m_list->count())
        select(row + 1);  // from nothing selected (-1) to the first
}

void dlgIndi::removeSelected()
{
    const int row = selectedRow();
    if (row >= 0) {
        // takeItem() gives up the widget's ownership, so the item has to be deleted here. Removing
        // row 1 of A, B, C leaves C at row 1, selected.
        delete m_list->takeItem(row);
        select(row);  // the item now at that place; past the end, none
    }
    UpdateListButtons();
}

void dlgIndi::previousPage()
{
    m_page = qMax(1, m_page - 1);
    ShowOptionPage(m_page);
    m_prevPage->setEnabled(m_page > 1);
    // After a step back there is a following page whenever more than one exists; nextPage() uses
    // the mirrored rule.
    m_nextPage->setEnabled(m_pages > 1);
}

void dlgIndi::nextPage()
{
    m_page = qMin(m_pages, m_page + 1);
    ShowOptionPage(m_page);
    m_nextPage->setEnabled(m_page < m_pages);
    m_prevPage->setEnabled(m_pages > 1);
}

void dlgIndi::freeText()
{
    if (m_entry) {
        // The same entry dialog can be opened several times, so the link lasts for one run only.
        // Left connected, a second run would add each text twice.
        const QMetaObject::Connection added =
            connect(m_entry, &dlgKb::entryConfirmed, this, [this](const QString& text) { m_list->addItem(text); });
        ui::runDialog(*m_entry);
        disconnect(added);
        // Only a picker still on screen gets a new count; on a closed one the timer would run for
        // nothing.
        if (isVisible())
            timeout()->restart();  // active again
    }
    UpdateListButtons();
}

void dlgIndi::acceptChoice()
{
    // Written before finish(), so the caller finds the joined list once the dialog has ended.
    Indicaciones = joinIndications(chosen());
    finish(true);
}

void dlgIndi::cancelChoice()
{
    finish(false);
}

} // namespace backtools
