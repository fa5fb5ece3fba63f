#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QCheckBox;
class QComboBox;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace contactdeck {

// What "&Cambiar" of "Herramientas" changes: the projects of a colour (or
// of every other colour), of a state and of an executive, each -1 for any,
// handed to the receiving executive.
struct Reassignment
{
    int colour = -1;
    bool exceptColour = false;
    int state = -1;
    qint32 from = -1;
    qint32 to = 0;
};
// The one statement of a reassignment and its bound values. A project
// without a colour counts as colour 0.
QString reassignmentSql(const Reassignment& r, QVariantList* values);

// "Herramientas": a sales administrator hands a group of projects from one
// executive, or from all, to another in one statement. The caller sets
// AdoCnn and shows it; the lists are read when it first shows and it stays
// open for a further change until "C&errar".
class dlgTools : public QDialog
{
    Q_OBJECT
public:
    explicit dlgTools(QWidget* parent = nullptr);

    QPointer<db::Connection> AdoCnn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void cmdCambiar_Click();

    QComboBox* cmdEjecutivo;
    QComboBox* cmdColor;
    QCheckBox* Check1;
    QComboBox* cmdEstado;
    QComboBox* cmdDestino;
    widgets::TouchButton* cmdCambiar;
    widgets::TouchButton* cmdCerrar;
    bool m_loaded = false;
};

} // namespace contactdeck
