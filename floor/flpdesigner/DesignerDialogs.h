#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace floorplan {

// A waiter the designer's dialogs offer: Nombre is listed, ID is what a
// table or zone stores as its Mesero.
struct cInfoMesero
{
    QString Nombre;
    QString ID;
};

// The five distinguishing-colour swatches of the table dialogs
// ("picColor0".."picColor4"): a click chooses one; at most one is chosen.
class ColorSwatches : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSwatches(QWidget* parent = nullptr);
    // No swatch chosen.
    void NoSelColor();
    // Chooses swatch i; an index outside 0..4 chooses none.
    void select(int i);
    // The chosen index, 0 when none is chosen.
    qint16 ColorDistintivo() const;
    QToolButton* swatch(int i) const { return m_swatches.value(i); }

private:
    QList<QToolButton*> m_swatches;
};

// A number typed by the user as a 16-bit integer: the nearest whole number,
// halves to the even neighbour. Text that is no number, or is out of range,
// gives nothing.
std::optional<qint16> parseInt16(const QString& text);

// "+" and "@" name joined and split accounts, so identifiers never hold them.
QString withoutAccountMarks(QString text);

// Table properties ("dlgPropMesa"). Accepting needs a table ID; the ID box
// loses its account marks on the way.
class dlgPropMesa : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPropMesa(QWidget* parent = nullptr);

    void FillMeseros(const QList<cInfoMesero>& meseros);

    QLineEdit* Text1;       // table ID
    QLineEdit* Text2;       // capacity
    QPlainTextEdit* Text3;  // notes
    QComboBox* Combo1;      // waiter; no choice = none
    ColorSwatches* picColor;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    void tryAccept();
};

// Zone properties ("dlgPropZona"). Accepting needs a zone ID.
class dlgPropZona : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPropZona(QWidget* parent = nullptr);

    void FillMeseros(const QList<cInfoMesero>& meseros);
    // The zone colour the colour button carries, 0x00BBGGRR.
    quint32 color() const { return m_color; }
    void setColor(quint32 bgr);

    QLineEdit* Text1;       // zone ID
    QLineEdit* Text2;       // floor picture file
    QPlainTextEdit* Text3;  // notes
    QComboBox* Combo1;
    QCheckBox* Check1;      // smoking allowed
    QPushButton* cmdColor;
    QPushButton* cmdExaminar;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    void tryAccept();
    void browse();
    void chooseColor();
    quint32 m_color = 0xFFFFFF;
};

// A numbered run of tables ("dlgGenMesas"). After an accepted dialog Inicio
// and Fin hold the run (Inicio <= Fin), and prefix and suffix are free of
// account marks.
class dlgGenMesas : public QDialog
{
    Q_OBJECT
public:
    explicit dlgGenMesas(QWidget* parent = nullptr);

    void FillMeseros(const QList<cInfoMesero>& meseros);

    // The ID of number n: prefix, n in the format, suffix.
    QString tableId(int n) const;

    qint16 Inicio = 0;
    qint16 Fin = 0;

    QLineEdit* txtPrefijo;
    QLineEdit* txtFormato;
    QLineEdit* txtPosfijo;
    QLineEdit* txtInicio;
    QLineEdit* txtFin;
    QLineEdit* Text2;
    QPlainTextEdit* Text3;
    QComboBox* Combo1;
    ColorSwatches* picColor;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    bool checks();
};

// A number written with a digit pattern: each "0" a digit always shown, each
// "#" a digit shown when needed; the pattern's other characters are kept
// (so "00" writes 7 as "07"). An empty pattern writes the plain number.
QString formatNumber(int n, const QString& pattern);

} // namespace floorplan
