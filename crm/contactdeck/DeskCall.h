#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace widgets { class TouchButton; }

namespace contactdeck {

class ctrDnContacts;

// A telephone as the call panel shows it: the digits in pairs from the
// right joined by "-" ("9611234567" is "96-11-23-45-67", "1234567" is
// "1-23-45-67"; digits beyond ten stay in the first group); a text that is
// not all digits is shown as typed.
QString telephoneMask(const QString& tel);

// A call from the desk and what follows it: the call panel with its
// calling, result and summary views, the tracking columns and history line
// of the row called, the question of what to do next, and the prospect
// maintenance of the toolbars ("Descartar", "Corregir", the today tab's
// "Editar"). It works on the desk's own widgets, state and connection.
class DeskCall : public QObject
{
    Q_OBJECT
public:
    explicit DeskCall(ctrDnContacts* desk);

    // "Llamar": the selected row of the current tab, or a refusal.
    void Llamar();
    // Only the prospects' and the projects' tables are called.
    void IniciarLlamada(const QString& Tabla, qint32 PK, const QString& Tel);
    void Call_Connect(qint16 R);
    void Call_Resumen(const QString& S);
    void Call_NoConnect(qint16 motivo);

    void QueHacer();
    qint16 PreguntarQueHacer();
    void RefreshAfterCall();

    void Descartar();
    void Corregir();
    void EditarHoy();

private:
    enum class Kind { None, Prospect, Project };
    // What the current tab points at; on the today tab the row's own list
    // is brought to it first.
    Kind currentKind();
    void buildPanel();
    void showView(QWidget* view);
    void setIdle(bool idle);
    // The history line of the row called, stored clean under the user.
    void note(const QString& line);
    // The tracking columns of the row called: `assignments` with its values.
    void track(const QString& assignments, const QVariantList& values);
    // The correction of a prospect of that key; true when it was stored.
    bool correct(qint32 key);

    ctrDnContacts* m_desk;
    QWidget* picLlamando = nullptr;
    QWidget* picContacto = nullptr;
    QWidget* picResumen = nullptr;
    QLabel* lbltel = nullptr;
    QLineEdit* txtResCall = nullptr;
    QList<widgets::TouchButton*> cmdCallCon;
};

} // namespace contactdeck
