#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QWidget;

namespace formhost {

struct Element;
class TabStrip;

// The form's controls by their names folded to one case (the first of a
// name), found in one walk: the look-up of many controls by name.
QHash<QString, QWidget*> controlsByName(QWidget* form);

// Arranges the controls a definition placed on the pages of a form's tab
// strip, in the definition's order: the controls before the first tab
// definition go to the first page, those after a tab definition to the page
// of that tab. Each control is looked up on the form by its name (without
// regard to case); a control the form does not have is passed over.
//
// The six numbers: the scale of the distances (1.0 as written), the page
// the first controls go to (0, the first), the left and top margins and the
// gap between controls (twips), and the number of columns (0: the
// arrangement's own, one for the standard arrangement, two for the
// alternative one). Every control is at least a finger's size high.
class FormLayout
{
public:
    void arrange(QWidget* form, TabStrip* strip, const QList<Element>& elements, double scale, int firstPage,
                 double leftMargin, double topMargin, double gap, int columns) const;
    void arrangeAlternative(QWidget* form, TabStrip* strip, const QList<Element>& elements, double scale,
                            int firstPage, double leftMargin, double topMargin, double gap, int columns) const;

private:
    void place(QWidget* form, TabStrip* strip, const QList<Element>& elements, double scale, int firstPage,
               double leftMargin, double topMargin, double gap, int columns) const;
};

// Resolves the path of a definition or script file inside one folder: the
// file's real path (links followed) when it exists and lies in the folder,
// else "" (a path that leads outside the folder, through ".." or a link,
// resolves to nothing).
class PathResolver
{
public:
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    QString resolve(const QString& path) const;

private:
    QString m_folder;
};

} // namespace formhost
