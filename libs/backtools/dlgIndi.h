#pragma once

#include "libs/backtools/SelfClosingDialog.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QListWidget;

namespace widgets {
class TouchButton;
}

namespace backtools {

class dlgKb;

// The indications picker: the chosen list on the left with buttons to move
// the selection and remove an entry, 28 option buttons on pages, free text
// through the text-entry dialog, "Aceptar" and "Cancelar". It closes itself,
// as cancelled, on the 45th tick after it last became active.
class dlgIndi : public SelfClosingDialog
{
    Q_OBJECT
public:
    explicit dlgIndi(QWidget* parent = nullptr);

    // Going in: the indications (lines) and the option values. Coming out,
    // after "Aceptar": Indicaciones holds the chosen list joined with CR LF.
    QString Indicaciones;
    QString Valores;

    // The text entry opened by the free-text button; its confirmed texts
    // are added to the chosen list.
    void setTextEntry(dlgKb* entry) { m_entry = entry; }

    // Fills the list, the values and the first page from Indicaciones and
    // Valores.
    void Showdata();
    void ShowOptionPage(int page);
    void UpdateListButtons();

    int pageCount() const { return m_pages; }
    int currentPage() const { return m_page; }
    QStringList chosen() const;
    // -1 when nothing is selected.
    int selectedRow() const;

public slots:
    void optionTapped(int index);
    void selectPrevious();
    void selectNext();
    void removeSelected();
    void previousPage();
    void nextPage();
    void freeText();
    void acceptChoice();
    void cancelChoice();

private:
    void select(int row);

    QListWidget* m_list;
    QList<widgets::TouchButton*> m_options;
    widgets::TouchButton* m_up;
    widgets::TouchButton* m_down;
    widgets::TouchButton* m_remove;
    widgets::TouchButton* m_prevPage;
    widgets::TouchButton* m_nextPage;
    QPointer<dlgKb> m_entry;
    QStringList m_values;
    int m_pages = 1;
    int m_page = 1;
};

} // namespace backtools
