#pragma once

#include "backoffice/menuworks/ProductFields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db { class Connection; }

namespace menuworks::product {

// What the person typed into the controls the field checks read.
struct Entries
{
    QString code;
    QString description;
    QString factorB;  // as typed
    qint64 currency = 0;
    qint64 line = 0;
    qint64 tax = 0;
    int stockType = 0; // 0: none chosen
    int valuation = 0; // 0: none chosen
    QString unit;
};

// A save refused by a field check: what the person is told, and the control
// that takes the focus (its tab shown).
struct Refusal
{
    QString text;
    const char* control;
};

// One alternative unit (B to E) as typed.
struct UnitEntry
{
    double factor = 0;
    QString unit;
};

// The state and rules of one product editor (recipes or raw materials) that
// need no widget: which editor it is and what it says, whether a record is
// being shown (so that a control's change is not taken as the person's),
// whether the data controls are editable, whether a unit factor is wrong,
// the field checks of a save in the order the person is told of them, and
// the look-up of a code or bar code another product holds.
class EditorLogic
{
public:
    explicit EditorLogic(int editor) : m_editor(editor) {}

    int editor() const { return m_editor; }
    bool recipe() const { return m_editor == Recipe; }
    // The class the editor stores its products as.
    int productClass() const { return recipe() ? kRecipeClass : kRawMaterialClass; }
    // The recipe editor's text or the raw-material editor's.
    QString said(const char* recipeText, const char* rawMaterialText) const;

    // Set while a record is moved into the controls.
    bool loading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }
    // Whether the data controls are editable (FormEnabled).
    bool formEnabled() const { return m_formEnabled; }
    void setFormEnabled(bool on) { m_formEnabled = on; }

    // Checks units B to E, in that order, against the standard unit: what
    // each one's status caption says. From then on factorError tells
    // whether any of them is wrong.
    QList<FactorCheck> checkUnits(const QList<UnitEntry>& units, const QString& standardUnit);
    bool factorError() const { return m_factorError; }

    // The first field check the entries fail, in the order the person is
    // told of them (a wrong unit factor last); none when every one passes.
    std::optional<Refusal> firstRefusal(const Entries& entries) const;

    // The unique columns a save must look up, given what is typed in each
    // control of uniqueFields() and what the stored product holds in its
    // field (in the same order): every one typed for a new product, those
    // typed anew for a stored one; an empty one never.
    static QList<UniqueField> fieldsToCheck(const QStringList& typed, bool adding, const QStringList& stored);

    // Whether another product than `key` holds `value` in `field` (one of
    // uniqueFields(), letter case aside); true as well when the database
    // cannot answer. With `locking` (inside the store) the rows read stay
    // locked until the commit, so that a second editor storing the same
    // value waits and then sees it.
    static bool valueInUse(db::Connection& cnn, const char* field, const QString& value, qint64 key, bool locking);

private:
    int m_editor;
    bool m_loading = false;
    bool m_formEnabled = false;
    bool m_factorError = false;
};

} // namespace menuworks::product
