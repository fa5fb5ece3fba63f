#pragma once

#include "framework/schema/Schema.h"

#include <functional>
#include <vector>

namespace schema {

// The changes a step makes, each written once for both engines. Every one
// looks at the database first and does nothing when it finds its change
// made: on MariaDB each DDL statement commits by itself, so a step cut off
// halfway is finished by running it again; and databases of builds that
// recorded version 1 while holding part of the later changes go through the
// same steps. Names come from the schema description only.
class StepRunner
{
public:
    // `afterChange`, when given, is told after each change the runner makes
    // or finds made: each column, index, foreign key, table, view, trigger
    // and data change counts once, whatever the database held, so that the
    // n-th change of a step is the same one on every run.
    StepRunner(db::Connection& connection, const Schema& schema, std::function<void()> afterChange = {});

    // Adds the described columns `columns` of `table` that it lacks, with
    // their foreign keys and the described indexes made of those columns
    // alone. SQLite adds a column at the end of the table, as MariaDB does.
    bool addColumns(const QString& table, const QStringList& columns);
    // The described index of `table` over exactly `columns`.
    bool addIndex(const QString& table, const QStringList& columns);
    // Drops an index a later description no longer holds.
    bool dropIndex(const QString& table, const QString& name);
    // Creates a described table with its indexes.
    bool createTable(const QString& table);
    // Gives an existing table the auto-numbered key its description now
    // begins with, numbering the rows it holds. MariaDB adds the column in
    // one statement; SQLite, which cannot add a key to a table, makes the
    // table again as described with its rows and its indexes (inside the
    // step's transaction).
    bool addKey(const QString& table);
    // Creates a described view, or makes an existing one read as described.
    bool replaceView(const QString& view);
    // Creates a described trigger.
    bool createTrigger(const QString& trigger);
    // A data change, run as it is (it must be harmless to run twice).
    bool execute(const QString& sql, const QVariantList& values = {});

    bool hasTable(const QString& table);
    bool hasColumn(const QString& table, const QString& column);
    bool hasIndex(const QString& table, const QString& index);

    // The statement that failed, with the engine's text.
    const QString& error() const { return m_error; }

private:
    const Table* describedTable(const QString& table);
    bool hasForeignKey(const QString& table, const QString& name);
    bool exists(const QString& sql, const QVariantList& values);
    // One change: the statement runs when `needed`; counted either way.
    bool change(bool needed, const QString& sql, const QVariantList& values = {});
    bool fail(const QString& text);

    db::Connection& m_cnn;
    const Schema& m_schema;
    std::function<void()> m_afterChange;
    QString m_error;
};

// A catalogue row the programs name by its key, added by a step to a
// database that lacks a row under that key; a row the restaurant already
// keeps under it stays as it is.
struct KeyedRow
{
    QString table;
    qint64 key;
    QStringList columns;  // besides Sys_PK and Sys_GUID
    QVariantList values;
};

// The rows a lead taken by marketing is written with: the person and
// company category "Prospectos", the customer type "Prospecto", the
// relation of a person with a company and its two roles, the call types
// and the goals of the projects a lead opens. In the order they go in.
// Version 24 adds them as they stand: a later change to them is a step of
// its own.
const std::vector<KeyedRow>& marketingCatalogueRows();
// The statement that adds `row` when its table holds none under its key,
// with its values (a GUID of its own) in `values`.
QString keyedRowInsert(const KeyedRow& row, QVariantList* values);
// Adds those of marketing's rows a database lacks, as their step does: what
// a new restaurant's database and the sample restaurant start with.
bool addMarketingCatalogue(db::Connection& connection);

// One numbered change of the schema: what turns a database of version
// `version - 1` into one of `version`.
struct Step
{
    int version;
    QString what;  // for the logs, in Spanish
    std::function<bool(StepRunner&)> run;
};

// The suite's history after version 1 (the schema as first released), in
// order; the last one's version is Schema::Version.
const std::vector<Step>& upgradeSteps();

struct UpgradeOptions
{
    // The steps to run (the suite's unless told) and the version to stop
    // at (the last step's unless told; a test stops early to leave an
    // upgrade unfinished).
    const std::vector<Step>* steps = nullptr;
    int target = 0;
    // Each line of what the upgrade did (the backup, each step), for the
    // operation log; the debug log gets them anyway.
    std::function<void(const QString&)> note;
    // Told after each change of a step (its version and the change's place
    // in the step, from 1; the version row is the step's last change) and,
    // with place 0, once the step is whole (committed, on SQLite): where a
    // test stops the process to show that an upgrade killed at any point
    // is finished by the next open.
    std::function<void(int version, int change)> progress;
};

enum class OpenSchema {
    Current,   // the database holds the program's version
    Upgraded,  // it held an older one and the steps brought it here
    Refused,   // unreadable, newer, or the upgrade failed: see the message
};

// What a program does right after opening its database, before the log-in:
// a database of this version passes; an older one is upgraded step by step
// (an SQLite file is first copied beside itself, and the copy named in the
// notes and in any refusal); a newer one, or one this account may not
// alter, is refused with the Spanish text in `message`. Each step on SQLite
// is one transaction with its version row; on MariaDB the version row goes
// in once the step is whole.
OpenSchema openSchema(db::Connection& connection, QString* message, const UpgradeOptions& options = {});

// Runs a file of DDL statements, each ended by a semicolon and a blank
// line ("--" lines before a statement are comments): how the schema as first
// released is made again, to upgrade it in a test or a benchmark. On
// failure `why` names the statement and the engine's text.
bool runScript(db::Connection& connection, const QString& file, QString* why);

} // namespace schema
