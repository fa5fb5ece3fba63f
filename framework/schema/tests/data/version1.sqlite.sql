-- The schema as first released (version 1), in the DDL it made on sqlite. An upgrade test
-- builds a version-1 database from it. Each statement ends with a semicolon and a blank line.

CREATE TABLE "ut_version_esquema" (
  "Version" INTEGER CHECK ("Version" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Aplicado" DATETIME DEFAULT (datetime('now','localtime'))
);

CREATE TABLE "GlobalVar" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "VarName" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("VarName", ' ')) <= 50 AND (instr(CAST("VarName" AS BLOB), x'00') = 0 OR length(CAST(rtrim("VarName", ' ') AS BLOB)) <= 50)) NOT NULL,
  "VarValue" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("VarValue", ' ')) <= 255 AND (instr(CAST("VarValue" AS BLOB), x'00') = 0 OR length(CAST(rtrim("VarValue", ' ') AS BLOB)) <= 255))
);

CREATE UNIQUE INDEX "ux_GlobalVar_Sys_GUID" ON "GlobalVar" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_GlobalVar_VarName" ON "GlobalVar" ("VarName");

CREATE TABLE "ut_registro_transaccion" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IUsuario" INTEGER CHECK ("IUsuario" BETWEEN -2147483648 AND 2147483647),
  "Tipo" SMALLINT CHECK ("Tipo" BETWEEN -32768 AND 32767),
  "Clave" INTEGER CHECK ("Clave" BETWEEN -2147483648 AND 2147483647),
  "Entidad" SMALLINT CHECK ("Entidad" BETWEEN -32768 AND 32767),
  "Notas" TEXT COLLATE GENERAL_CI,
  "PKUserAuthorized" INTEGER CHECK ("PKUserAuthorized" BETWEEN -2147483648 AND 2147483647)
);

CREATE UNIQUE INDEX "ux_ut_registro_transaccion_Sys_GUID" ON "ut_registro_transaccion" ("Sys_GUID");

CREATE INDEX "ix_ut_registro_transaccion_Entidad_Clave" ON "ut_registro_transaccion" ("Entidad", "Clave");

CREATE TABLE "TUser" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Usuario" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Usuario", ' ')) <= 30 AND (instr(CAST("Usuario" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Usuario", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100)),
  "ClaveHash" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("ClaveHash", ' ')) <= 255 AND (instr(CAST("ClaveHash" AS BLOB), x'00') = 0 OR length(CAST(rtrim("ClaveHash", ' ') AS BLOB)) <= 255)) NOT NULL,
  "Habilitado" BOOLEAN CHECK ("Habilitado" BETWEEN -128 AND 127) NOT NULL DEFAULT 1
);

CREATE UNIQUE INDEX "ux_TUser_Sys_GUID" ON "TUser" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_TUser_Usuario" ON "TUser" ("Usuario");

CREATE TABLE "UserGroup" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Nombre" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 50 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 50)) NOT NULL,
  "Descripcion" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 255 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 255)),
  "Administradores" BOOLEAN CHECK ("Administradores" BETWEEN -128 AND 127) NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX "ux_UserGroup_Sys_GUID" ON "UserGroup" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_UserGroup_Nombre" ON "UserGroup" ("Nombre");

CREATE TABLE "UserGroup_TUser_" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IGrupo" INTEGER CHECK ("IGrupo" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IUsuario" INTEGER CHECK ("IUsuario" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_UserGroup_TUser__IGrupo" FOREIGN KEY ("IGrupo") REFERENCES "UserGroup" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_UserGroup_TUser__IUsuario" FOREIGN KEY ("IUsuario") REFERENCES "TUser" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_UserGroup_TUser__Sys_GUID" ON "UserGroup_TUser_" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_UserGroup_TUser__IGrupo_IUsuario" ON "UserGroup_TUser_" ("IGrupo", "IUsuario");

CREATE INDEX "ix_UserGroup_TUser__IUsuario" ON "UserGroup_TUser_" ("IUsuario");

CREATE TABLE "UserRight" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Descripcion" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 255 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 255))
);

CREATE UNIQUE INDEX "ux_UserRight_Sys_GUID" ON "UserRight" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_UserRight_Codigo" ON "UserRight" ("Codigo");

CREATE TABLE "UserRight_TUser_" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IDerecho" INTEGER CHECK ("IDerecho" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IUsuario" INTEGER CHECK ("IUsuario" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_UserRight_TUser__IDerecho" FOREIGN KEY ("IDerecho") REFERENCES "UserRight" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_UserRight_TUser__IUsuario" FOREIGN KEY ("IUsuario") REFERENCES "TUser" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_UserRight_TUser__Sys_GUID" ON "UserRight_TUser_" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_UserRight_TUser__IDerecho_IUsuario" ON "UserRight_TUser_" ("IDerecho", "IUsuario");

CREATE INDEX "ix_UserRight_TUser__IUsuario" ON "UserRight_TUser_" ("IUsuario");

CREATE TABLE "UserRight_UserGroup_" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IDerecho" INTEGER CHECK ("IDerecho" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IGrupo" INTEGER CHECK ("IGrupo" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_UserRight_UserGroup__IDerecho" FOREIGN KEY ("IDerecho") REFERENCES "UserRight" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_UserRight_UserGroup__IGrupo" FOREIGN KEY ("IGrupo") REFERENCES "UserGroup" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_UserRight_UserGroup__Sys_GUID" ON "UserRight_UserGroup_" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_UserRight_UserGroup__IDerecho_IGrupo" ON "UserRight_UserGroup_" ("IDerecho", "IGrupo");

CREATE INDEX "ix_UserRight_UserGroup__IGrupo" ON "UserRight_UserGroup_" ("IGrupo");

CREATE TABLE "Pais" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(8) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 8 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 8)) NOT NULL,
  "CodigoTel" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("CodigoTel", ' ')) <= 5 AND (instr(CAST("CodigoTel" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodigoTel", ' ') AS BLOB)) <= 5)),
  "Nombre" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 50 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 50)) NOT NULL
);

CREATE UNIQUE INDEX "ux_Pais_Sys_GUID" ON "Pais" ("Sys_GUID");

CREATE INDEX "ix_Pais_Codigo" ON "Pais" ("Codigo");

CREATE INDEX "ix_Pais_Nombre" ON "Pais" ("Nombre");

CREATE TABLE "EdoProv" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(8) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 8 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 8)) NOT NULL,
  "IPais" INTEGER CHECK ("IPais" BETWEEN -2147483648 AND 2147483647),
  "Nombre" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 50 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 50)) NOT NULL,
  CONSTRAINT "fk_EdoProv_IPais" FOREIGN KEY ("IPais") REFERENCES "Pais" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_EdoProv_Sys_GUID" ON "EdoProv" ("Sys_GUID");

CREATE INDEX "ix_EdoProv_IPais" ON "EdoProv" ("IPais");

CREATE INDEX "ix_EdoProv_Codigo" ON "EdoProv" ("Codigo");

CREATE INDEX "ix_EdoProv_Nombre" ON "EdoProv" ("Nombre");

CREATE TABLE "Ciudad" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(8) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 8 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 8)) NOT NULL,
  "CodigoTel" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("CodigoTel", ' ')) <= 5 AND (instr(CAST("CodigoTel" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodigoTel", ' ') AS BLOB)) <= 5)),
  "Estado" INTEGER CHECK ("Estado" BETWEEN -2147483648 AND 2147483647),
  "Nombre" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 50 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 50)) NOT NULL,
  CONSTRAINT "fk_Ciudad_Estado" FOREIGN KEY ("Estado") REFERENCES "EdoProv" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Ciudad_Sys_GUID" ON "Ciudad" ("Sys_GUID");

CREATE INDEX "ix_Ciudad_Estado" ON "Ciudad" ("Estado");

CREATE INDEX "ix_Ciudad_Codigo" ON "Ciudad" ("Codigo");

CREATE INDEX "ix_Ciudad_Nombre" ON "Ciudad" ("Nombre");

CREATE TABLE "Divisa" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(10) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 10 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 10)) NOT NULL,
  "Descripcion" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 50 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 50)),
  "TCambio" DECIMAL(19,4) NOT NULL DEFAULT 1
);

CREATE UNIQUE INDEX "ux_Divisa_Sys_GUID" ON "Divisa" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Divisa_Codigo" ON "Divisa" ("Codigo");

CREATE TABLE "Almacen" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL
);

CREATE UNIQUE INDEX "ux_Almacen_Sys_GUID" ON "Almacen" ("Sys_GUID");

CREATE INDEX "ix_Almacen_Codigo" ON "Almacen" ("Codigo");

CREATE TABLE "Marca" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100))
);

CREATE UNIQUE INDEX "ux_Marca_Sys_GUID" ON "Marca" ("Sys_GUID");

CREATE INDEX "ix_Marca_Codigo" ON "Marca" ("Codigo");

CREATE TABLE "Departamento" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100))
);

CREATE UNIQUE INDEX "ux_Departamento_Sys_GUID" ON "Departamento" ("Sys_GUID");

CREATE INDEX "ix_Departamento_Codigo" ON "Departamento" ("Codigo");

CREATE TABLE "Proveedor" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Nombre" VARCHAR(150) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 150 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 150)),
  "RFC" VARCHAR(20) COLLATE GENERAL_CI CHECK (length(rtrim("RFC", ' ')) <= 20 AND (instr(CAST("RFC" AS BLOB), x'00') = 0 OR length(CAST(rtrim("RFC", ' ') AS BLOB)) <= 20)),
  "Telefonos" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Telefonos", ' ')) <= 100 AND (instr(CAST("Telefonos" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Telefonos", ' ') AS BLOB)) <= 100))
);

CREATE UNIQUE INDEX "ux_Proveedor_Sys_GUID" ON "Proveedor" ("Sys_GUID");

CREATE INDEX "ix_Proveedor_Codigo" ON "Proveedor" ("Codigo");

CREATE INDEX "ix_Proveedor_Nombre" ON "Proveedor" ("Nombre");

CREATE TABLE "cfgImpuesto" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100)) NOT NULL,
  "I1Venta" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("I1Venta", ' ')) <= 30 AND (instr(CAST("I1Venta" AS BLOB), x'00') = 0 OR length(CAST(rtrim("I1Venta", ' ') AS BLOB)) <= 30)),
  "I2Venta" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("I2Venta", ' ')) <= 30 AND (instr(CAST("I2Venta" AS BLOB), x'00') = 0 OR length(CAST(rtrim("I2Venta", ' ') AS BLOB)) <= 30)),
  "I3Venta" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("I3Venta", ' ')) <= 30 AND (instr(CAST("I3Venta" AS BLOB), x'00') = 0 OR length(CAST(rtrim("I3Venta", ' ') AS BLOB)) <= 30)),
  "I4Venta" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("I4Venta", ' ')) <= 30 AND (instr(CAST("I4Venta" AS BLOB), x'00') = 0 OR length(CAST(rtrim("I4Venta", ' ') AS BLOB)) <= 30))
);

CREATE UNIQUE INDEX "ux_cfgImpuesto_Sys_GUID" ON "cfgImpuesto" ("Sys_GUID");

CREATE TABLE "Linea" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)),
  "Color" INTEGER CHECK ("Color" BETWEEN -2147483648 AND 2147483647),
  "Visible" BOOLEAN CHECK ("Visible" BETWEEN -128 AND 127) NOT NULL DEFAULT 1,
  "Clase" INTEGER CHECK ("Clase" BETWEEN -2147483648 AND 2147483647),
  "uf_indicaciones" TEXT COLLATE GENERAL_CI
);

CREATE UNIQUE INDEX "ux_Linea_Sys_GUID" ON "Linea" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Linea_Codigo" ON "Linea" ("Codigo");

CREATE INDEX "ix_Linea_Clase" ON "Linea" ("Clase");

CREATE TABLE "GrupoProductos" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100)) NOT NULL
);

CREATE UNIQUE INDEX "ux_GrupoProductos_Sys_GUID" ON "GrupoProductos" ("Sys_GUID");

CREATE INDEX "ix_GrupoProductos_Nombre" ON "GrupoProductos" ("Nombre");

CREATE TABLE "Producto" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "CodBar1" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("CodBar1", ' ')) <= 30 AND (instr(CAST("CodBar1" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodBar1", ' ') AS BLOB)) <= 30)),
  "CodBar2" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("CodBar2", ' ')) <= 30 AND (instr(CAST("CodBar2" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodBar2", ' ') AS BLOB)) <= 30)),
  "CodBar3" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("CodBar3", ' ')) <= 30 AND (instr(CAST("CodBar3" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodBar3", ' ') AS BLOB)) <= 30)),
  "Descripcion" VARCHAR(250) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 250 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 250)),
  "IClase" INTEGER CHECK ("IClase" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 4,
  "ITipo" INTEGER CHECK ("ITipo" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 2,
  "ILinea" INTEGER CHECK ("ILinea" BETWEEN -2147483648 AND 2147483647),
  "IMarca" INTEGER CHECK ("IMarca" BETWEEN -2147483648 AND 2147483647),
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "IDepartamento" INTEGER CHECK ("IDepartamento" BETWEEN -2147483648 AND 2147483647),
  "Impuestos" INTEGER CHECK ("Impuestos" BETWEEN -2147483648 AND 2147483647),
  "Proveedor1" INTEGER CHECK ("Proveedor1" BETWEEN -2147483648 AND 2147483647),
  "Proveedor2" INTEGER CHECK ("Proveedor2" BETWEEN -2147483648 AND 2147483647),
  "Proveedor3" INTEGER CHECK ("Proveedor3" BETWEEN -2147483648 AND 2147483647),
  "Unidad" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("Unidad", ' ')) <= 25 AND (instr(CAST("Unidad" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Unidad", ' ') AS BLOB)) <= 25)),
  "UnidadB" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("UnidadB", ' ')) <= 25 AND (instr(CAST("UnidadB" AS BLOB), x'00') = 0 OR length(CAST(rtrim("UnidadB", ' ') AS BLOB)) <= 25)),
  "FactorB" DOUBLE DEFAULT 0,
  "UnidadC" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("UnidadC", ' ')) <= 25 AND (instr(CAST("UnidadC" AS BLOB), x'00') = 0 OR length(CAST(rtrim("UnidadC", ' ') AS BLOB)) <= 25)),
  "FactorC" DOUBLE DEFAULT 0,
  "UnidadD" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("UnidadD", ' ')) <= 25 AND (instr(CAST("UnidadD" AS BLOB), x'00') = 0 OR length(CAST(rtrim("UnidadD", ' ') AS BLOB)) <= 25)),
  "FactorD" DOUBLE DEFAULT 0,
  "UnidadE" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("UnidadE", ' ')) <= 25 AND (instr(CAST("UnidadE" AS BLOB), x'00') = 0 OR length(CAST(rtrim("UnidadE", ' ') AS BLOB)) <= 25)),
  "FactorE" DOUBLE DEFAULT 0,
  "CostoUltimo" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CostoPromedio" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CDirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CIndirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CManoObra" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CMaquinaria" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "MetodoValuacion" INTEGER CHECK ("MetodoValuacion" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "Minimo" DOUBLE,
  "Maximo" DOUBLE,
  "DiasEntrega" INTEGER CHECK ("DiasEntrega" BETWEEN -2147483648 AND 2147483647),
  "PuntoReorden" DOUBLE,
  "Existencia" DOUBLE DEFAULT 0,
  "Notas" TEXT COLLATE GENERAL_CI,
  "Visible" BOOLEAN CHECK ("Visible" BETWEEN -128 AND 127) NOT NULL DEFAULT 1,
  "Color" INTEGER CHECK ("Color" BETWEEN -2147483648 AND 2147483647),
  "TipoComision" INTEGER CHECK ("TipoComision" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "FormaComision" INTEGER CHECK ("FormaComision" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "Comision" DOUBLE,
  "Comision1" DOUBLE,
  "Comision2" DOUBLE,
  "Comision3" DOUBLE,
  "Comision4" DOUBLE,
  "Comision5" DOUBLE,
  "PPuntos" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Precio1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Precio2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Precio3" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Precio4" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Precio5" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Utilidad1" DOUBLE,
  "Utilidad2" DOUBLE,
  "Utilidad3" DOUBLE,
  "Utilidad4" DOUBLE,
  "Utilidad5" DOUBLE,
  "UtilidadMinima" DOUBLE,
  "Adicional" BOOLEAN CHECK ("Adicional" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "PrecioAdicional1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "PrecioAdicional2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "PrecioAdicional3" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "PrecioAdicional4" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "PrecioAdicional5" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "lim2" DOUBLE,
  "lim3" DOUBLE,
  "lim4" DOUBLE,
  "lim5" DOUBLE,
  "flagLimites" BOOLEAN CHECK ("flagLimites" BETWEEN -128 AND 127),
  "flagUtilidad" BOOLEAN CHECK ("flagUtilidad" BETWEEN -128 AND 127),
  "ValorExtra1" DOUBLE,
  "ValorExtra2" DOUBLE,
  "ValorExtra3" DOUBLE,
  "ValorExtra4" DOUBLE,
  "IndicadorA" BOOLEAN CHECK ("IndicadorA" BETWEEN -128 AND 127),
  "IndicadorB" BOOLEAN CHECK ("IndicadorB" BETWEEN -128 AND 127),
  "uf_inhabilitado" BOOLEAN CHECK ("uf_inhabilitado" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "uf_solicitarcantidad" BOOLEAN CHECK ("uf_solicitarcantidad" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "PathImg1" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("PathImg1", ' ')) <= 255 AND (instr(CAST("PathImg1" AS BLOB), x'00') = 0 OR length(CAST(rtrim("PathImg1", ' ') AS BLOB)) <= 255)),
  "PathImg2" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("PathImg2", ' ')) <= 255 AND (instr(CAST("PathImg2" AS BLOB), x'00') = 0 OR length(CAST(rtrim("PathImg2", ' ') AS BLOB)) <= 255)),
  "TieneImagenes" BOOLEAN CHECK ("TieneImagenes" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_Producto_ILinea" FOREIGN KEY ("ILinea") REFERENCES "Linea" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_IMarca" FOREIGN KEY ("IMarca") REFERENCES "Marca" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_IDepartamento" FOREIGN KEY ("IDepartamento") REFERENCES "Departamento" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_Impuestos" FOREIGN KEY ("Impuestos") REFERENCES "cfgImpuesto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_Proveedor1" FOREIGN KEY ("Proveedor1") REFERENCES "Proveedor" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_Proveedor2" FOREIGN KEY ("Proveedor2") REFERENCES "Proveedor" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Producto_Proveedor3" FOREIGN KEY ("Proveedor3") REFERENCES "Proveedor" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Producto_Sys_GUID" ON "Producto" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Producto_Codigo" ON "Producto" ("Codigo");

CREATE INDEX "ix_Producto_CodBar1" ON "Producto" ("CodBar1");

CREATE INDEX "ix_Producto_CodBar2" ON "Producto" ("CodBar2");

CREATE INDEX "ix_Producto_CodBar3" ON "Producto" ("CodBar3");

CREATE INDEX "ix_Producto_Descripcion" ON "Producto" ("Descripcion");

CREATE INDEX "ix_Producto_IClase" ON "Producto" ("IClase");

CREATE INDEX "ix_Producto_ILinea" ON "Producto" ("ILinea");

CREATE INDEX "ix_Producto_IMarca" ON "Producto" ("IMarca");

CREATE INDEX "ix_Producto_IDivisa" ON "Producto" ("IDivisa");

CREATE INDEX "ix_Producto_IDepartamento" ON "Producto" ("IDepartamento");

CREATE INDEX "ix_Producto_Impuestos" ON "Producto" ("Impuestos");

CREATE INDEX "ix_Producto_Proveedor1" ON "Producto" ("Proveedor1");

CREATE INDEX "ix_Producto_Proveedor2" ON "Producto" ("Proveedor2");

CREATE INDEX "ix_Producto_Proveedor3" ON "Producto" ("Proveedor3");

CREATE TABLE "GrupoProductos_Producto_" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IGrupos" INTEGER CHECK ("IGrupos" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProductos" INTEGER CHECK ("IProductos" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_GrupoProductos_Producto__IGrupos" FOREIGN KEY ("IGrupos") REFERENCES "GrupoProductos" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_GrupoProductos_Producto__IProductos" FOREIGN KEY ("IProductos") REFERENCES "Producto" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_GrupoProductos_Producto__Sys_GUID" ON "GrupoProductos_Producto_" ("Sys_GUID");

CREATE INDEX "ix_GrupoProductos_Producto__IGrupos" ON "GrupoProductos_Producto_" ("IGrupos");

CREATE INDEX "ix_GrupoProductos_Producto__IProductos" ON "GrupoProductos_Producto_" ("IProductos");

CREATE UNIQUE INDEX "ux_GrupoProductos_Producto__IGrupos_IProductos" ON "GrupoProductos_Producto_" ("IGrupos", "IProductos");

CREATE TABLE "IEnsamble" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_Producto_Elementos" INTEGER CHECK ("FK_Producto_Elementos" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Elemento" INTEGER CHECK ("Elemento" BETWEEN -2147483648 AND 2147483647),
  "Unidad" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("Unidad", ' ')) <= 25 AND (instr(CAST("Unidad" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Unidad", ' ') AS BLOB)) <= 25)),
  "Cantidad" DOUBLE,
  "CantDemasiado" DOUBLE,
  "CantMucho" DOUBLE,
  "CantPoco" DOUBLE,
  "Omitible" BOOLEAN CHECK ("Omitible" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "Reemplazo" INTEGER CHECK ("Reemplazo" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_IEnsamble_FK_Producto_Elementos" FOREIGN KEY ("FK_Producto_Elementos") REFERENCES "Producto" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_IEnsamble_Elemento" FOREIGN KEY ("Elemento") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_IEnsamble_Reemplazo" FOREIGN KEY ("Reemplazo") REFERENCES "Producto" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_IEnsamble_Sys_GUID" ON "IEnsamble" ("Sys_GUID");

CREATE INDEX "ix_IEnsamble_FK_Producto_Elementos" ON "IEnsamble" ("FK_Producto_Elementos");

CREATE INDEX "ix_IEnsamble_Elemento" ON "IEnsamble" ("Elemento");

CREATE INDEX "ix_IEnsamble_Reemplazo" ON "IEnsamble" ("Reemplazo");

CREATE TABLE "IVariable" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_Producto_IVariables" INTEGER CHECK ("FK_Producto_IVariables" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Descripcion" VARCHAR(35) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 35 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 35)),
  "Grupo" INTEGER CHECK ("Grupo" BETWEEN -2147483648 AND 2147483647),
  "Factor" DOUBLE,
  "Minimo" DOUBLE,
  "Maximo" DOUBLE,
  "PAdicional" INTEGER CHECK ("PAdicional" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "CDirectoProm" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CManoObraProm" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CIndirectoProm" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "CMaquinariaProm" DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_IVariable_FK_Producto_IVariables" FOREIGN KEY ("FK_Producto_IVariables") REFERENCES "Producto" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_IVariable_Grupo" FOREIGN KEY ("Grupo") REFERENCES "GrupoProductos" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_IVariable_Sys_GUID" ON "IVariable" ("Sys_GUID");

CREATE INDEX "ix_IVariable_FK_Producto_IVariables" ON "IVariable" ("FK_Producto_IVariables");

CREATE INDEX "ix_IVariable_Grupo" ON "IVariable" ("Grupo");

CREATE TABLE "Existencias" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_Producto_IExistencias" INTEGER CHECK ("FK_Producto_IExistencias" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IAlmacen" INTEGER CHECK ("IAlmacen" BETWEEN -2147483648 AND 2147483647),
  "Existencia" DOUBLE NOT NULL DEFAULT 0,
  CONSTRAINT "fk_Existencias_FK_Producto_IExistencias" FOREIGN KEY ("FK_Producto_IExistencias") REFERENCES "Producto" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_Existencias_IAlmacen" FOREIGN KEY ("IAlmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Existencias_Sys_GUID" ON "Existencias" ("Sys_GUID");

CREATE INDEX "ix_Existencias_FK_Producto_IExistencias" ON "Existencias" ("FK_Producto_IExistencias");

CREATE INDEX "ix_Existencias_IAlmacen" ON "Existencias" ("IAlmacen");

CREATE UNIQUE INDEX "ux_Existencias_FK_Producto_IExistencias_IAlmacen" ON "Existencias" ("FK_Producto_IExistencias", "IAlmacen");

CREATE TABLE "Lote" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IAlmacen" INTEGER CHECK ("IAlmacen" BETWEEN -2147483648 AND 2147483647),
  "Numero" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Numero", ' ')) <= 50 AND (instr(CAST("Numero" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Numero", ' ') AS BLOB)) <= 50)) NOT NULL,
  "Caducidad" DATETIME,
  "Existencia" DOUBLE NOT NULL DEFAULT 0,
  CONSTRAINT "fk_Lote_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Lote_IAlmacen" FOREIGN KEY ("IAlmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Lote_Sys_GUID" ON "Lote" ("Sys_GUID");

CREATE INDEX "ix_Lote_IProducto" ON "Lote" ("IProducto");

CREATE INDEX "ix_Lote_IAlmacen" ON "Lote" ("IAlmacen");

CREATE INDEX "ix_Lote_Numero" ON "Lote" ("Numero");

CREATE TABLE "NumeroSerie" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IAlmacen" INTEGER CHECK ("IAlmacen" BETWEEN -2147483648 AND 2147483647),
  "Numero" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Numero", ' ')) <= 50 AND (instr(CAST("Numero" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Numero", ' ') AS BLOB)) <= 50)) NOT NULL,
  "Disponible" BOOLEAN CHECK ("Disponible" BETWEEN -128 AND 127) NOT NULL DEFAULT 1,
  CONSTRAINT "fk_NumeroSerie_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_NumeroSerie_IAlmacen" FOREIGN KEY ("IAlmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_NumeroSerie_Sys_GUID" ON "NumeroSerie" ("Sys_GUID");

CREATE INDEX "ix_NumeroSerie_IProducto" ON "NumeroSerie" ("IProducto");

CREATE INDEX "ix_NumeroSerie_IAlmacen" ON "NumeroSerie" ("IAlmacen");

CREATE INDEX "ix_NumeroSerie_Numero" ON "NumeroSerie" ("Numero");

CREATE TABLE "CProduccion" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL,
  "AlmacenMP" INTEGER CHECK ("AlmacenMP" BETWEEN -2147483648 AND 2147483647),
  "AlmacenPT" INTEGER CHECK ("AlmacenPT" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_CProduccion_AlmacenMP" FOREIGN KEY ("AlmacenMP") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_CProduccion_AlmacenPT" FOREIGN KEY ("AlmacenPT") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_CProduccion_Sys_GUID" ON "CProduccion" ("Sys_GUID");

CREATE INDEX "ix_CProduccion_Codigo" ON "CProduccion" ("Codigo");

CREATE INDEX "ix_CProduccion_AlmacenMP" ON "CProduccion" ("AlmacenMP");

CREATE INDEX "ix_CProduccion_AlmacenPT" ON "CProduccion" ("AlmacenPT");

CREATE TABLE "CProduccion_Producto_" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "ICentrosProduccion" INTEGER CHECK ("ICentrosProduccion" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProductos" INTEGER CHECK ("IProductos" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_CProduccion_Producto__ICentrosProduccion" FOREIGN KEY ("ICentrosProduccion") REFERENCES "CProduccion" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_CProduccion_Producto__IProductos" FOREIGN KEY ("IProductos") REFERENCES "Producto" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_CProduccion_Producto__Sys_GUID" ON "CProduccion_Producto_" ("Sys_GUID");

CREATE INDEX "ix_CProduccion_Producto__ICentrosProduccion" ON "CProduccion_Producto_" ("ICentrosProduccion");

CREATE INDEX "ix_CProduccion_Producto__IProductos" ON "CProduccion_Producto_" ("IProductos");

CREATE UNIQUE INDEX "ux_CProduccion_Producto__ICentrosProduccion_IProductos" ON "CProduccion_Producto_" ("ICentrosProduccion", "IProductos");

CREATE TABLE "CConsumo" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL,
  "IAlmacen" INTEGER CHECK ("IAlmacen" BETWEEN -2147483648 AND 2147483647),
  "Precio" INTEGER CHECK ("Precio" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 1,
  "uf_inhabilitado" BOOLEAN CHECK ("uf_inhabilitado" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "uf_grupoprod" INTEGER CHECK ("uf_grupoprod" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_CConsumo_IAlmacen" FOREIGN KEY ("IAlmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_CConsumo_uf_grupoprod" FOREIGN KEY ("uf_grupoprod") REFERENCES "GrupoProductos" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_CConsumo_Sys_GUID" ON "CConsumo" ("Sys_GUID");

CREATE INDEX "ix_CConsumo_IAlmacen" ON "CConsumo" ("IAlmacen");

CREATE INDEX "ix_CConsumo_uf_inhabilitado" ON "CConsumo" ("uf_inhabilitado");

CREATE INDEX "ix_CConsumo_uf_grupoprod" ON "CConsumo" ("uf_grupoprod");

CREATE TABLE "CConsumo_CProduccion_" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IConsumo" INTEGER CHECK ("IConsumo" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "ICProduccion" INTEGER CHECK ("ICProduccion" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_CConsumo_CProduccion__IConsumo" FOREIGN KEY ("IConsumo") REFERENCES "CConsumo" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_CConsumo_CProduccion__ICProduccion" FOREIGN KEY ("ICProduccion") REFERENCES "CProduccion" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_CConsumo_CProduccion__Sys_GUID" ON "CConsumo_CProduccion_" ("Sys_GUID");

CREATE INDEX "ix_CConsumo_CProduccion__IConsumo" ON "CConsumo_CProduccion_" ("IConsumo");

CREATE INDEX "ix_CConsumo_CProduccion__ICProduccion" ON "CConsumo_CProduccion_" ("ICProduccion");

CREATE UNIQUE INDEX "ux_CConsumo_CProduccion__IConsumo_ICProduccion" ON "CConsumo_CProduccion_" ("IConsumo", "ICProduccion");

CREATE TABLE "Domicilio" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Direccion" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Direccion", ' ')) <= 255 AND (instr(CAST("Direccion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Direccion", ' ') AS BLOB)) <= 255)),
  "Colonia" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Colonia", ' ')) <= 100 AND (instr(CAST("Colonia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Colonia", ' ') AS BLOB)) <= 100)),
  "CodPos" VARCHAR(10) COLLATE GENERAL_CI CHECK (length(rtrim("CodPos", ' ')) <= 10 AND (instr(CAST("CodPos" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodPos", ' ') AS BLOB)) <= 10)),
  "Telefonos" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Telefonos", ' ')) <= 100 AND (instr(CAST("Telefonos" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Telefonos", ' ') AS BLOB)) <= 100)),
  "Notas" TEXT COLLATE GENERAL_CI,
  "ICiudad" INTEGER CHECK ("ICiudad" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_Domicilio_ICiudad" FOREIGN KEY ("ICiudad") REFERENCES "Ciudad" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Domicilio_Sys_GUID" ON "Domicilio" ("Sys_GUID");

CREATE INDEX "ix_Domicilio_CodPos" ON "Domicilio" ("CodPos");

CREATE INDEX "ix_Domicilio_ICiudad" ON "Domicilio" ("ICiudad");

CREATE TABLE "TipoCliente" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL
);

CREATE UNIQUE INDEX "ux_TipoCliente_Sys_GUID" ON "TipoCliente" ("Sys_GUID");

CREATE TABLE "Cliente" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)) NOT NULL,
  "Nombre" VARCHAR(150) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 150 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 150)),
  "RFC" VARCHAR(20) COLLATE GENERAL_CI CHECK (length(rtrim("RFC", ' ')) <= 20 AND (instr(CAST("RFC" AS BLOB), x'00') = 0 OR length(CAST(rtrim("RFC", ' ') AS BLOB)) <= 20)),
  "CURP" VARCHAR(20) COLLATE GENERAL_CI CHECK (length(rtrim("CURP", ' ')) <= 20 AND (instr(CAST("CURP" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CURP", ' ') AS BLOB)) <= 20)),
  "Telefonos" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Telefonos", ' ')) <= 100 AND (instr(CAST("Telefonos" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Telefonos", ' ') AS BLOB)) <= 100)),
  "eMail" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("eMail", ' ')) <= 100 AND (instr(CAST("eMail" AS BLOB), x'00') = 0 OR length(CAST(rtrim("eMail", ' ') AS BLOB)) <= 100)),
  "Notas" TEXT COLLATE GENERAL_CI,
  "Domicilio1" INTEGER CHECK ("Domicilio1" BETWEEN -2147483648 AND 2147483647),
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "Tipo" INTEGER CHECK ("Tipo" BETWEEN -2147483648 AND 2147483647),
  "Descuento" DOUBLE DEFAULT 0,
  "Precio" INTEGER CHECK ("Precio" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 1,
  "LimiteCredito" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Uf_Sys_Baja" DATETIME,
  "Estatus" INTEGER CHECK ("Estatus" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 1,
  "Clasificacion" INTEGER CHECK ("Clasificacion" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_Cliente_Domicilio1" FOREIGN KEY ("Domicilio1") REFERENCES "Domicilio" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Cliente_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Cliente_Tipo" FOREIGN KEY ("Tipo") REFERENCES "TipoCliente" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Cliente_Sys_GUID" ON "Cliente" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Cliente_Codigo" ON "Cliente" ("Codigo");

CREATE INDEX "ix_Cliente_Nombre" ON "Cliente" ("Nombre");

CREATE INDEX "ix_Cliente_Telefonos" ON "Cliente" ("Telefonos");

CREATE INDEX "ix_Cliente_Domicilio1" ON "Cliente" ("Domicilio1");

CREATE INDEX "ix_Cliente_IDivisa" ON "Cliente" ("IDivisa");

CREATE INDEX "ix_Cliente_Tipo" ON "Cliente" ("Tipo");

CREATE INDEX "ix_Cliente_Uf_Sys_Baja" ON "Cliente" ("Uf_Sys_Baja");

CREATE TABLE "Agente" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(10) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 10 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 10)) NOT NULL,
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100)),
  "PComision" DOUBLE DEFAULT 0,
  "Telefono" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Telefono", ' ')) <= 50 AND (instr(CAST("Telefono" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Telefono", ' ') AS BLOB)) <= 50)),
  "eMail" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("eMail", ' ')) <= 100 AND (instr(CAST("eMail" AS BLOB), x'00') = 0 OR length(CAST(rtrim("eMail", ' ') AS BLOB)) <= 100)),
  "Notas" TEXT COLLATE GENERAL_CI,
  "CodNomina" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("CodNomina", ' ')) <= 30 AND (instr(CAST("CodNomina" AS BLOB), x'00') = 0 OR length(CAST(rtrim("CodNomina", ' ') AS BLOB)) <= 30)),
  "uf_Capitan" BOOLEAN CHECK ("uf_Capitan" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "IDomicilio" INTEGER CHECK ("IDomicilio" BETWEEN -2147483648 AND 2147483647),
  "UF_IUser" INTEGER CHECK ("UF_IUser" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_Agente_IDomicilio" FOREIGN KEY ("IDomicilio") REFERENCES "Domicilio" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Agente_UF_IUser" FOREIGN KEY ("UF_IUser") REFERENCES "TUser" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_Agente_Sys_GUID" ON "Agente" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Agente_Codigo" ON "Agente" ("Codigo");

CREATE INDEX "ix_Agente_Nombre" ON "Agente" ("Nombre");

CREATE INDEX "ix_Agente_Sys_Info" ON "Agente" ("Sys_Info");

CREATE INDEX "ix_Agente_IDomicilio" ON "Agente" ("IDomicilio");

CREATE INDEX "ix_Agente_UF_IUser" ON "Agente" ("UF_IUser");

CREATE TABLE "Repartidor" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(10) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 10 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 10)) NOT NULL,
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100))
);

CREATE UNIQUE INDEX "ux_Repartidor_Sys_GUID" ON "Repartidor" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Repartidor_Codigo" ON "Repartidor" ("Codigo");

CREATE TABLE "TarjetaCredito" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Descripcion" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 50 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 50)) NOT NULL
);

CREATE UNIQUE INDEX "ux_TarjetaCredito_Sys_GUID" ON "TarjetaCredito" ("Sys_GUID");

CREATE TABLE "VentaPredeterminada" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)),
  "ICliente" INTEGER CHECK ("ICliente" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_VentaPredeterminada_ICliente" FOREIGN KEY ("ICliente") REFERENCES "Cliente" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_VentaPredeterminada_Sys_GUID" ON "VentaPredeterminada" ("Sys_GUID");

CREATE INDEX "ix_VentaPredeterminada_ICliente" ON "VentaPredeterminada" ("ICliente");

CREATE TABLE "Categoria" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 30 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 30)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL,
  "Tipo" INTEGER CHECK ("Tipo" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 1
);

CREATE UNIQUE INDEX "ux_Categoria_Sys_GUID" ON "Categoria" ("Sys_GUID");

CREATE INDEX "ix_Categoria_Tipo" ON "Categoria" ("Tipo");

CREATE TABLE "Caja" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL,
  "CentroConsumo" INTEGER CHECK ("CentroConsumo" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_Caja_CentroConsumo" FOREIGN KEY ("CentroConsumo") REFERENCES "CConsumo" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Caja_Sys_GUID" ON "Caja" ("Sys_GUID");

CREATE INDEX "ix_Caja_CentroConsumo" ON "Caja" ("CentroConsumo");

CREATE TABLE "Cajero" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Codigo" VARCHAR(10) COLLATE GENERAL_CI CHECK (length(rtrim("Codigo", ' ')) <= 10 AND (instr(CAST("Codigo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Codigo", ' ') AS BLOB)) <= 10)) NOT NULL,
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100)) NOT NULL,
  "ClaveHash" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("ClaveHash", ' ')) <= 255 AND (instr(CAST("ClaveHash" AS BLOB), x'00') = 0 OR length(CAST(rtrim("ClaveHash", ' ') AS BLOB)) <= 255))
);

CREATE UNIQUE INDEX "ux_Cajero_Sys_GUID" ON "Cajero" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_Cajero_Codigo" ON "Cajero" ("Codigo");

CREATE TABLE "Corte" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FApertura" DATETIME,
  "FCierre" DATETIME,
  "Cerrado" BOOLEAN CHECK ("Cerrado" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "ICajero" INTEGER CHECK ("ICajero" BETWEEN -2147483648 AND 2147483647),
  "ICaja" INTEGER CHECK ("ICaja" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_Corte_ICajero" FOREIGN KEY ("ICajero") REFERENCES "Cajero" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Corte_ICaja" FOREIGN KEY ("ICaja") REFERENCES "Caja" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Corte_Sys_GUID" ON "Corte" ("Sys_GUID");

CREATE INDEX "ix_Corte_Cerrado" ON "Corte" ("Cerrado");

CREATE INDEX "ix_Corte_ICajero" ON "Corte" ("ICajero");

CREATE INDEX "ix_Corte_ICaja" ON "Corte" ("ICaja");

CREATE TABLE "MovCaja" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "TipoDocumento" INTEGER CHECK ("TipoDocumento" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "Fecha" DATETIME,
  "Hora" DATETIME,
  "Referencia" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 50 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 50)),
  "Notas" TEXT COLLATE GENERAL_CI,
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "TipoCambio" DECIMAL(19,4) NOT NULL DEFAULT 1,
  "ICategoria" INTEGER CHECK ("ICategoria" BETWEEN -2147483648 AND 2147483647),
  "ICorte" INTEGER CHECK ("ICorte" BETWEEN -2147483648 AND 2147483647),
  "ICliente" INTEGER CHECK ("ICliente" BETWEEN -2147483648 AND 2147483647),
  "Efectivo" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Tarjetas" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Vales" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Cheques" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Depositos" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Ingreso" BOOLEAN CHECK ("Ingreso" BETWEEN -128 AND 127) NOT NULL DEFAULT 1,
  "Cancelado" BOOLEAN CHECK ("Cancelado" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "Marca" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Marca", ' ')) <= 50 AND (instr(CAST("Marca" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Marca", ' ') AS BLOB)) <= 50)),
  CONSTRAINT "fk_MovCaja_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_MovCaja_ICategoria" FOREIGN KEY ("ICategoria") REFERENCES "Categoria" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_MovCaja_ICorte" FOREIGN KEY ("ICorte") REFERENCES "Corte" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_MovCaja_ICliente" FOREIGN KEY ("ICliente") REFERENCES "Cliente" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_MovCaja_Sys_GUID" ON "MovCaja" ("Sys_GUID");

CREATE INDEX "ix_MovCaja_Fecha" ON "MovCaja" ("Fecha");

CREATE INDEX "ix_MovCaja_Referencia" ON "MovCaja" ("Referencia");

CREATE INDEX "ix_MovCaja_IDivisa" ON "MovCaja" ("IDivisa");

CREATE INDEX "ix_MovCaja_ICategoria" ON "MovCaja" ("ICategoria");

CREATE INDEX "ix_MovCaja_ICorte" ON "MovCaja" ("ICorte");

CREATE INDEX "ix_MovCaja_ICliente" ON "MovCaja" ("ICliente");

CREATE TABLE "DetalleTarjetas" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_MovCaja_Tarjetas" INTEGER CHECK ("FK_MovCaja_Tarjetas" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "ITarjeta" INTEGER CHECK ("ITarjeta" BETWEEN -2147483648 AND 2147483647),
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Referencia" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 30 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 30)),
  CONSTRAINT "fk_DetalleTarjetas_FK_MovCaja_Tarjetas" FOREIGN KEY ("FK_MovCaja_Tarjetas") REFERENCES "MovCaja" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DetalleTarjetas_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DetalleTarjetas_ITarjeta" FOREIGN KEY ("ITarjeta") REFERENCES "TarjetaCredito" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DetalleTarjetas_Sys_GUID" ON "DetalleTarjetas" ("Sys_GUID");

CREATE INDEX "ix_DetalleTarjetas_FK_MovCaja_Tarjetas" ON "DetalleTarjetas" ("FK_MovCaja_Tarjetas");

CREATE INDEX "ix_DetalleTarjetas_IDivisa" ON "DetalleTarjetas" ("IDivisa");

CREATE INDEX "ix_DetalleTarjetas_ITarjeta" ON "DetalleTarjetas" ("ITarjeta");

CREATE TABLE "DetalleOtrasFormas" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_MovCaja_OtrasFormas" INTEGER CHECK ("FK_MovCaja_OtrasFormas" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Fecha" DATETIME,
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Texto1" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Texto1", ' ')) <= 50 AND (instr(CAST("Texto1" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Texto1", ' ') AS BLOB)) <= 50)),
  "Texto2" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Texto2", ' ')) <= 50 AND (instr(CAST("Texto2" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Texto2", ' ') AS BLOB)) <= 50)),
  CONSTRAINT "fk_DetalleOtrasFormas_FK_MovCaja_OtrasFormas" FOREIGN KEY ("FK_MovCaja_OtrasFormas") REFERENCES "MovCaja" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DetalleOtrasFormas_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DetalleOtrasFormas_Sys_GUID" ON "DetalleOtrasFormas" ("Sys_GUID");

CREATE INDEX "ix_DetalleOtrasFormas_FK_MovCaja_OtrasFormas" ON "DetalleOtrasFormas" ("FK_MovCaja_OtrasFormas");

CREATE INDEX "ix_DetalleOtrasFormas_IDivisa" ON "DetalleOtrasFormas" ("IDivisa");

CREATE TABLE "BlockDocumentos" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Serie" VARCHAR(20) COLLATE GENERAL_CI CHECK (length(rtrim("Serie", ' ')) <= 20 AND (instr(CAST("Serie" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Serie", ' ') AS BLOB)) <= 20)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)),
  "Documento" INTEGER CHECK ("Documento" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Activo" BOOLEAN CHECK ("Activo" BETWEEN -128 AND 127) NOT NULL DEFAULT 1,
  "fiscal" BOOLEAN CHECK ("fiscal" BETWEEN -128 AND 127) NOT NULL DEFAULT 0,
  "FolioActual" INTEGER CHECK ("FolioActual" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX "ux_BlockDocumentos_Sys_GUID" ON "BlockDocumentos" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_BlockDocumentos_Documento_Serie" ON "BlockDocumentos" ("Documento", "Serie");

CREATE TABLE "FoliosDocumentos" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Block" INTEGER CHECK ("Block" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Folio" INTEGER CHECK ("Folio" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_FoliosDocumentos_Block" FOREIGN KEY ("Block") REFERENCES "BlockDocumentos" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_FoliosDocumentos_Sys_GUID" ON "FoliosDocumentos" ("Sys_GUID");

CREATE INDEX "ix_FoliosDocumentos_Block" ON "FoliosDocumentos" ("Block");

CREATE UNIQUE INDEX "ux_FoliosDocumentos_Block_Folio" ON "FoliosDocumentos" ("Block", "Folio");

CREATE TABLE "Venta" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Documento" INTEGER CHECK ("Documento" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Fecha" DATETIME,
  "Referencia" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 50 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 50)),
  "IFolio" INTEGER CHECK ("IFolio" BETWEEN -2147483648 AND 2147483647),
  "ICliente" INTEGER CHECK ("ICliente" BETWEEN -2147483648 AND 2147483647),
  "IAgente" INTEGER CHECK ("IAgente" BETWEEN -2147483648 AND 2147483647),
  "ICConsumo" INTEGER CHECK ("ICConsumo" BETWEEN -2147483648 AND 2147483647),
  "ICaja" INTEGER CHECK ("ICaja" BETWEEN -2147483648 AND 2147483647),
  "ICorte" INTEGER CHECK ("ICorte" BETWEEN -2147483648 AND 2147483647),
  "IMovCaja" INTEGER CHECK ("IMovCaja" BETWEEN -2147483648 AND 2147483647),
  "IRepartidor" INTEGER CHECK ("IRepartidor" BETWEEN -2147483648 AND 2147483647),
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "TipoCambio" DECIMAL(19,4) NOT NULL DEFAULT 1,
  "AplicadoA" INTEGER CHECK ("AplicadoA" BETWEEN -2147483648 AND 2147483647),
  "tlvnMesa" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("tlvnMesa", ' ')) <= 100 AND (instr(CAST("tlvnMesa" AS BLOB), x'00') = 0 OR length(CAST(rtrim("tlvnMesa", ' ') AS BLOB)) <= 100)) DEFAULT '',
  "TlvnPersonas" SMALLINT CHECK ("TlvnPersonas" BETWEEN -32768 AND 32767) DEFAULT 0,
  "TlvnNota" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("TlvnNota", ' ')) <= 255 AND (instr(CAST("TlvnNota" AS BLOB), x'00') = 0 OR length(CAST(rtrim("TlvnNota", ' ') AS BLOB)) <= 255)),
  "Notas" TEXT COLLATE GENERAL_CI,
  "Subtotal" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Descuento1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Descuento2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto3" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto4" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "ImporteAdicional" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "StatusAdministrativo" INTEGER CHECK ("StatusAdministrativo" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "StatusFinanciero" INTEGER CHECK ("StatusFinanciero" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "StatusFacturacion" INTEGER CHECK ("StatusFacturacion" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "StatusEntrega" INTEGER CHECK ("StatusEntrega" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "FormaPago" INTEGER CHECK ("FormaPago" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 1,
  "uf_FechaCFD" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("uf_FechaCFD", ' ')) <= 30 AND (instr(CAST("uf_FechaCFD" AS BLOB), x'00') = 0 OR length(CAST(rtrim("uf_FechaCFD", ' ') AS BLOB)) <= 30)),
  CONSTRAINT "fk_Venta_IFolio" FOREIGN KEY ("IFolio") REFERENCES "FoliosDocumentos" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_ICliente" FOREIGN KEY ("ICliente") REFERENCES "Cliente" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_IAgente" FOREIGN KEY ("IAgente") REFERENCES "Agente" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_ICConsumo" FOREIGN KEY ("ICConsumo") REFERENCES "CConsumo" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_ICaja" FOREIGN KEY ("ICaja") REFERENCES "Caja" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_ICorte" FOREIGN KEY ("ICorte") REFERENCES "Corte" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_IMovCaja" FOREIGN KEY ("IMovCaja") REFERENCES "MovCaja" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_IRepartidor" FOREIGN KEY ("IRepartidor") REFERENCES "Repartidor" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Venta_AplicadoA" FOREIGN KEY ("AplicadoA") REFERENCES "Venta" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_Venta_Sys_GUID" ON "Venta" ("Sys_GUID");

CREATE INDEX "ix_Venta_Fecha" ON "Venta" ("Fecha");

CREATE INDEX "ix_Venta_Referencia" ON "Venta" ("Referencia");

CREATE INDEX "ix_Venta_IFolio" ON "Venta" ("IFolio");

CREATE INDEX "ix_Venta_ICliente" ON "Venta" ("ICliente");

CREATE INDEX "ix_Venta_IAgente" ON "Venta" ("IAgente");

CREATE INDEX "ix_Venta_ICConsumo" ON "Venta" ("ICConsumo");

CREATE INDEX "ix_Venta_ICaja" ON "Venta" ("ICaja");

CREATE INDEX "ix_Venta_ICorte" ON "Venta" ("ICorte");

CREATE INDEX "ix_Venta_IMovCaja" ON "Venta" ("IMovCaja");

CREATE INDEX "ix_Venta_IRepartidor" ON "Venta" ("IRepartidor");

CREATE INDEX "ix_Venta_IDivisa" ON "Venta" ("IDivisa");

CREATE INDEX "ix_Venta_AplicadoA" ON "Venta" ("AplicadoA");

CREATE INDEX "ix_Venta_tlvnMesa" ON "Venta" ("tlvnMesa");

CREATE INDEX "ix_Venta_Documento_StatusAdministrativo" ON "Venta" ("Documento", "StatusAdministrativo");

CREATE INDEX "ix_Venta_StatusAdministrativo_tlvnMesa" ON "Venta" ("StatusAdministrativo", "tlvnMesa");

CREATE INDEX "ix_Venta_ICConsumo_StatusAdministrativo" ON "Venta" ("ICConsumo", "StatusAdministrativo");

CREATE INDEX "ix_Venta_tlvnMesa_StatusAdministrativo" ON "Venta" ("tlvnMesa", "StatusAdministrativo");

CREATE TABLE "DVenta" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_Venta_Detalle" INTEGER CHECK ("FK_Venta_Detalle" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647),
  "Cantidad" DOUBLE NOT NULL DEFAULT 0,
  "Precio" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Descuento1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Descuento2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto3" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Impuesto4" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Notas" TEXT COLLATE GENERAL_CI,
  "Documento" INTEGER CHECK ("Documento" BETWEEN -2147483648 AND 2147483647),
  "XSalir" DOUBLE,
  "XFacturar" DOUBLE,
  "Status" INTEGER CHECK ("Status" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "Unidad" VARCHAR(25) COLLATE GENERAL_CI CHECK (length(rtrim("Unidad", ' ')) <= 25 AND (instr(CAST("Unidad" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Unidad", ' ') AS BLOB)) <= 25)),
  "Factor" DOUBLE DEFAULT 1,
  "IAlmacen" INTEGER CHECK ("IAlmacen" BETWEEN -2147483648 AND 2147483647),
  "ICConsumo" INTEGER CHECK ("ICConsumo" BETWEEN -2147483648 AND 2147483647),
  "Devolvible" DOUBLE,
  "IDVenta" INTEGER CHECK ("IDVenta" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_DVenta_FK_Venta_Detalle" FOREIGN KEY ("FK_Venta_Detalle") REFERENCES "Venta" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DVenta_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DVenta_Documento" FOREIGN KEY ("Documento") REFERENCES "Venta" ("Sys_PK") ON DELETE SET NULL,
  CONSTRAINT "fk_DVenta_IAlmacen" FOREIGN KEY ("IAlmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DVenta_ICConsumo" FOREIGN KEY ("ICConsumo") REFERENCES "CConsumo" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DVenta_IDVenta" FOREIGN KEY ("IDVenta") REFERENCES "DVenta" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_DVenta_Sys_GUID" ON "DVenta" ("Sys_GUID");

CREATE INDEX "ix_DVenta_FK_Venta_Detalle" ON "DVenta" ("FK_Venta_Detalle");

CREATE INDEX "ix_DVenta_IProducto" ON "DVenta" ("IProducto");

CREATE INDEX "ix_DVenta_Documento" ON "DVenta" ("Documento");

CREATE INDEX "ix_DVenta_IAlmacen" ON "DVenta" ("IAlmacen");

CREATE INDEX "ix_DVenta_ICConsumo" ON "DVenta" ("ICConsumo");

CREATE INDEX "ix_DVenta_IDVenta" ON "DVenta" ("IDVenta");

CREATE TABLE "Orden" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IVenta" INTEGER CHECK ("IVenta" BETWEEN -2147483648 AND 2147483647),
  "IAgente" INTEGER CHECK ("IAgente" BETWEEN -2147483648 AND 2147483647),
  "ICProduccion" INTEGER CHECK ("ICProduccion" BETWEEN -2147483648 AND 2147483647),
  "ICConsumo" INTEGER CHECK ("ICConsumo" BETWEEN -2147483648 AND 2147483647),
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "TipoCambio" DECIMAL(19,4) NOT NULL DEFAULT 1,
  "Notas" TEXT COLLATE GENERAL_CI,
  "Referencia" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 32 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 32)),
  "Status" INTEGER CHECK ("Status" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "FechaPedido" DATETIME,
  "FechaInicio" DATETIME,
  "FechaTermino" DATETIME,
  "HoraPedido" DATETIME,
  "HoraInicio" DATETIME,
  "HoraTermino" DATETIME,
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "D1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "D2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "TiempoServicio" INTEGER CHECK ("TiempoServicio" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "cDirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cIndirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cManoObra" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cMaquinaria" DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_Orden_IVenta" FOREIGN KEY ("IVenta") REFERENCES "Venta" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_Orden_IAgente" FOREIGN KEY ("IAgente") REFERENCES "Agente" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Orden_ICProduccion" FOREIGN KEY ("ICProduccion") REFERENCES "CProduccion" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Orden_ICConsumo" FOREIGN KEY ("ICConsumo") REFERENCES "CConsumo" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Orden_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_Orden_Sys_GUID" ON "Orden" ("Sys_GUID");

CREATE INDEX "ix_Orden_IVenta" ON "Orden" ("IVenta");

CREATE INDEX "ix_Orden_IAgente" ON "Orden" ("IAgente");

CREATE INDEX "ix_Orden_ICProduccion" ON "Orden" ("ICProduccion");

CREATE INDEX "ix_Orden_ICConsumo" ON "Orden" ("ICConsumo");

CREATE INDEX "ix_Orden_IDivisa" ON "Orden" ("IDivisa");

CREATE INDEX "ix_Orden_Referencia" ON "Orden" ("Referencia");

CREATE INDEX "ix_Orden_Status" ON "Orden" ("Status");

CREATE TABLE "DOrden" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_Orden_Detalle" INTEGER CHECK ("FK_Orden_Detalle" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647),
  "Cantidad" DOUBLE NOT NULL DEFAULT 0,
  "Precio" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "D1" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "D2" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Especificaciones" TEXT COLLATE GENERAL_CI,
  "TiempoServicio" INTEGER CHECK ("TiempoServicio" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "TipoCambio" DECIMAL(19,4) NOT NULL DEFAULT 1,
  "cDirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cIndirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cManoObra" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cMaquinaria" DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_DOrden_FK_Orden_Detalle" FOREIGN KEY ("FK_Orden_Detalle") REFERENCES "Orden" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DOrden_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DOrden_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DOrden_Sys_GUID" ON "DOrden" ("Sys_GUID");

CREATE INDEX "ix_DOrden_FK_Orden_Detalle" ON "DOrden" ("FK_Orden_Detalle");

CREATE INDEX "ix_DOrden_IProducto" ON "DOrden" ("IProducto");

CREATE INDEX "ix_DOrden_IDivisa" ON "DOrden" ("IDivisa");

CREATE TABLE "DAdicionales" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_DOrden_Adicionales" INTEGER CHECK ("FK_DOrden_Adicionales" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647),
  "Cantidad" DOUBLE NOT NULL DEFAULT 0,
  "Precio" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Notas" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Notas", ' ')) <= 255 AND (instr(CAST("Notas" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Notas", ' ') AS BLOB)) <= 255)),
  "cDirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cIndirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cManoObra" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cMaquinaria" DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_DAdicionales_FK_DOrden_Adicionales" FOREIGN KEY ("FK_DOrden_Adicionales") REFERENCES "DOrden" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DAdicionales_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DAdicionales_Sys_GUID" ON "DAdicionales" ("Sys_GUID");

CREATE INDEX "ix_DAdicionales_FK_DOrden_Adicionales" ON "DAdicionales" ("FK_DOrden_Adicionales");

CREATE INDEX "ix_DAdicionales_IProducto" ON "DAdicionales" ("IProducto");

CREATE TABLE "DAdic2" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_DAdicionales_IAdicionales" INTEGER CHECK ("FK_DAdicionales_IAdicionales" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647),
  "Cantidad" DOUBLE NOT NULL DEFAULT 0,
  "Precio" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Notas" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Notas", ' ')) <= 255 AND (instr(CAST("Notas" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Notas", ' ') AS BLOB)) <= 255)),
  "cDirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cIndirecto" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cManoObra" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "cMaquinaria" DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_DAdic2_FK_DAdicionales_IAdicionales" FOREIGN KEY ("FK_DAdicionales_IAdicionales") REFERENCES "DAdicionales" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DAdic2_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DAdic2_Sys_GUID" ON "DAdic2" ("Sys_GUID");

CREATE INDEX "ix_DAdic2_FK_DAdicionales_IAdicionales" ON "DAdic2" ("FK_DAdicionales_IAdicionales");

CREATE INDEX "ix_DAdic2_IProducto" ON "DAdic2" ("IProducto");

CREATE TABLE "DCantidades" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_DOrden_CantidadesVariadas" INTEGER CHECK ("FK_DOrden_CantidadesVariadas" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647),
  "Cantidad" INTEGER CHECK ("Cantidad" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_DCantidades_FK_DOrden_CantidadesVariadas" FOREIGN KEY ("FK_DOrden_CantidadesVariadas") REFERENCES "DOrden" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DCantidades_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DCantidades_Sys_GUID" ON "DCantidades" ("Sys_GUID");

CREATE INDEX "ix_DCantidades_FK_DOrden_CantidadesVariadas" ON "DCantidades" ("FK_DOrden_CantidadesVariadas");

CREATE INDEX "ix_DCantidades_IProducto" ON "DCantidades" ("IProducto");

CREATE TABLE "ut_TvCancel" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IVenta" INTEGER CHECK ("IVenta" BETWEEN -2147483648 AND 2147483647),
  "IOrden" INTEGER CHECK ("IOrden" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "Fecha" INTEGER CHECK ("Fecha" BETWEEN -2147483648 AND 2147483647),
  "Hora" INTEGER CHECK ("Hora" BETWEEN -2147483648 AND 2147483647),
  "Usuario" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Usuario", ' ')) <= 100 AND (instr(CAST("Usuario" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Usuario", ' ') AS BLOB)) <= 100)),
  "Notas" TEXT COLLATE GENERAL_CI,
  "Detalle" TEXT COLLATE GENERAL_CI,
  CONSTRAINT "fk_ut_TvCancel_IVenta" FOREIGN KEY ("IVenta") REFERENCES "Venta" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_ut_TvCancel_Sys_GUID" ON "ut_TvCancel" ("Sys_GUID");

CREATE INDEX "ix_ut_TvCancel_IVenta" ON "ut_TvCancel" ("IVenta");

CREATE INDEX "ix_ut_TvCancel_IOrden" ON "ut_TvCancel" ("IOrden");

CREATE INDEX "ix_ut_TvCancel_Fecha" ON "ut_TvCancel" ("Fecha");

CREATE TABLE "ut_NotasLibres" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME NOT NULL,
  "PKUsuario" INTEGER CHECK ("PKUsuario" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "PKMesero" INTEGER CHECK ("PKMesero" BETWEEN -2147483648 AND 2147483647),
  "PKCuenta" INTEGER CHECK ("PKCuenta" BETWEEN -2147483648 AND 2147483647),
  "PKCProd" INTEGER CHECK ("PKCProd" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Notas" TEXT COLLATE GENERAL_CI NOT NULL,
  CONSTRAINT "fk_ut_NotasLibres_PKMesero" FOREIGN KEY ("PKMesero") REFERENCES "Agente" ("Sys_PK") ON DELETE SET NULL,
  CONSTRAINT "fk_ut_NotasLibres_PKCuenta" FOREIGN KEY ("PKCuenta") REFERENCES "Venta" ("Sys_PK") ON DELETE SET NULL,
  CONSTRAINT "fk_ut_NotasLibres_PKCProd" FOREIGN KEY ("PKCProd") REFERENCES "CProduccion" ("Sys_PK") ON DELETE RESTRICT
);

CREATE INDEX "ix_ut_NotasLibres_PKMesero" ON "ut_NotasLibres" ("PKMesero");

CREATE INDEX "ix_ut_NotasLibres_PKCuenta" ON "ut_NotasLibres" ("PKCuenta");

CREATE INDEX "ix_ut_NotasLibres_PKCProd" ON "ut_NotasLibres" ("PKCProd");

CREATE TABLE "Promocion" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Descripcion" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 100 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 100)) NOT NULL,
  "Activa" BOOLEAN CHECK ("Activa" BETWEEN -128 AND 127) NOT NULL DEFAULT 1,
  "FechaInicio" DATETIME,
  "FechaFin" DATETIME
);

CREATE UNIQUE INDEX "ux_Promocion_Sys_GUID" ON "Promocion" ("Sys_GUID");

CREATE INDEX "ix_Promocion_Activa" ON "Promocion" ("Activa");

CREATE TABLE "Cardex" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "ICategoria" INTEGER CHECK ("ICategoria" BETWEEN -2147483648 AND 2147483647),
  "Descripcion" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Descripcion", ' ')) <= 255 AND (instr(CAST("Descripcion" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Descripcion", ' ') AS BLOB)) <= 255)),
  "Fecha" DATETIME,
  "IOrden" INTEGER CHECK ("IOrden" BETWEEN -2147483648 AND 2147483647),
  "IVenta" INTEGER CHECK ("IVenta" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_Cardex_ICategoria" FOREIGN KEY ("ICategoria") REFERENCES "Categoria" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_Cardex_IOrden" FOREIGN KEY ("IOrden") REFERENCES "Orden" ("Sys_PK") ON DELETE SET NULL,
  CONSTRAINT "fk_Cardex_IVenta" FOREIGN KEY ("IVenta") REFERENCES "Venta" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_Cardex_Sys_GUID" ON "Cardex" ("Sys_GUID");

CREATE INDEX "ix_Cardex_ICategoria" ON "Cardex" ("ICategoria");

CREATE INDEX "ix_Cardex_Fecha" ON "Cardex" ("Fecha");

CREATE INDEX "ix_Cardex_IOrden" ON "Cardex" ("IOrden");

CREATE INDEX "ix_Cardex_IVenta" ON "Cardex" ("IVenta");

CREATE TABLE "DCardex" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_Cardex_Movimientos" INTEGER CHECK ("FK_Cardex_Movimientos" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "IProducto" INTEGER CHECK ("IProducto" BETWEEN -2147483648 AND 2147483647),
  "IAlmacen" INTEGER CHECK ("IAlmacen" BETWEEN -2147483648 AND 2147483647),
  "Entrada" DOUBLE,
  "Salida" DOUBLE,
  "Cargos" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Abonos" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Texto1" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Texto1", ' ')) <= 50 AND (instr(CAST("Texto1" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Texto1", ' ') AS BLOB)) <= 50)),
  "Texto2" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Texto2", ' ')) <= 50 AND (instr(CAST("Texto2" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Texto2", ' ') AS BLOB)) <= 50)),
  "IDVenta" INTEGER CHECK ("IDVenta" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_DCardex_FK_Cardex_Movimientos" FOREIGN KEY ("FK_Cardex_Movimientos") REFERENCES "Cardex" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_DCardex_IProducto" FOREIGN KEY ("IProducto") REFERENCES "Producto" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DCardex_IAlmacen" FOREIGN KEY ("IAlmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DCardex_IDVenta" FOREIGN KEY ("IDVenta") REFERENCES "DVenta" ("Sys_PK") ON DELETE SET NULL
);

CREATE UNIQUE INDEX "ux_DCardex_Sys_GUID" ON "DCardex" ("Sys_GUID");

CREATE INDEX "ix_DCardex_FK_Cardex_Movimientos" ON "DCardex" ("FK_Cardex_Movimientos");

CREATE INDEX "ix_DCardex_IProducto" ON "DCardex" ("IProducto");

CREATE INDEX "ix_DCardex_IAlmacen" ON "DCardex" ("IAlmacen");

CREATE INDEX "ix_DCardex_Texto1" ON "DCardex" ("Texto1");

CREATE INDEX "ix_DCardex_IDVenta" ON "DCardex" ("IDVenta");

CREATE TABLE "DCxC" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "ICliente" INTEGER CHECK ("ICliente" BETWEEN -2147483648 AND 2147483647),
  "TipoDocumento" INTEGER CHECK ("TipoDocumento" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "Fecha" DATETIME,
  "Vencimiento" DATETIME,
  "Referencia" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 50 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 50)),
  "Concepto" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Concepto", ' ')) <= 255 AND (instr(CAST("Concepto" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Concepto", ' ') AS BLOB)) <= 255)),
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Saldo" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "TipoCambio" DECIMAL(19,4) NOT NULL DEFAULT 1,
  "IFolio" INTEGER CHECK ("IFolio" BETWEEN -2147483648 AND 2147483647),
  "IVenta" INTEGER CHECK ("IVenta" BETWEEN -2147483648 AND 2147483647),
  "Status" INTEGER CHECK ("Status" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_DCxC_ICliente" FOREIGN KEY ("ICliente") REFERENCES "Cliente" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DCxC_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DCxC_IFolio" FOREIGN KEY ("IFolio") REFERENCES "FoliosDocumentos" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DCxC_IVenta" FOREIGN KEY ("IVenta") REFERENCES "Venta" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DCxC_Sys_GUID" ON "DCxC" ("Sys_GUID");

CREATE INDEX "ix_DCxC_ICliente" ON "DCxC" ("ICliente");

CREATE INDEX "ix_DCxC_Referencia" ON "DCxC" ("Referencia");

CREATE INDEX "ix_DCxC_IDivisa" ON "DCxC" ("IDivisa");

CREATE INDEX "ix_DCxC_IFolio" ON "DCxC" ("IFolio");

CREATE INDEX "ix_DCxC_IVenta" ON "DCxC" ("IVenta");

CREATE TABLE "AplCxC" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_DCxC_Aplicaciones" INTEGER CHECK ("FK_DCxC_Aplicaciones" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Fecha" DATETIME,
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Referencia" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 50 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 50)),
  "IMovCaja" INTEGER CHECK ("IMovCaja" BETWEEN -2147483648 AND 2147483647),
  "IVenta" INTEGER CHECK ("IVenta" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_AplCxC_FK_DCxC_Aplicaciones" FOREIGN KEY ("FK_DCxC_Aplicaciones") REFERENCES "DCxC" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_AplCxC_IMovCaja" FOREIGN KEY ("IMovCaja") REFERENCES "MovCaja" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_AplCxC_IVenta" FOREIGN KEY ("IVenta") REFERENCES "Venta" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_AplCxC_Sys_GUID" ON "AplCxC" ("Sys_GUID");

CREATE INDEX "ix_AplCxC_FK_DCxC_Aplicaciones" ON "AplCxC" ("FK_DCxC_Aplicaciones");

CREATE INDEX "ix_AplCxC_IMovCaja" ON "AplCxC" ("IMovCaja");

CREATE INDEX "ix_AplCxC_IVenta" ON "AplCxC" ("IVenta");

CREATE TABLE "DCxP" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IProveedor" INTEGER CHECK ("IProveedor" BETWEEN -2147483648 AND 2147483647),
  "TipoDocumento" INTEGER CHECK ("TipoDocumento" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "Fecha" DATETIME,
  "Vencimiento" DATETIME,
  "Referencia" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 50 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 50)),
  "Concepto" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Concepto", ' ')) <= 255 AND (instr(CAST("Concepto" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Concepto", ' ') AS BLOB)) <= 255)),
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Saldo" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "IDivisa" INTEGER CHECK ("IDivisa" BETWEEN -2147483648 AND 2147483647),
  "TipoCambio" DECIMAL(19,4) NOT NULL DEFAULT 1,
  "Status" INTEGER CHECK ("Status" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_DCxP_IProveedor" FOREIGN KEY ("IProveedor") REFERENCES "Proveedor" ("Sys_PK") ON DELETE RESTRICT,
  CONSTRAINT "fk_DCxP_IDivisa" FOREIGN KEY ("IDivisa") REFERENCES "Divisa" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_DCxP_Sys_GUID" ON "DCxP" ("Sys_GUID");

CREATE INDEX "ix_DCxP_IProveedor" ON "DCxP" ("IProveedor");

CREATE INDEX "ix_DCxP_Referencia" ON "DCxP" ("Referencia");

CREATE INDEX "ix_DCxP_IDivisa" ON "DCxP" ("IDivisa");

CREATE TABLE "AplDCxP" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "FK_DCxP_Aplicaciones" INTEGER CHECK ("FK_DCxP_Aplicaciones" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Fecha" DATETIME,
  "Importe" DECIMAL(19,4) NOT NULL DEFAULT 0,
  "Referencia" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Referencia", ' ')) <= 50 AND (instr(CAST("Referencia" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Referencia", ' ') AS BLOB)) <= 50)),
  "IMovCaja" INTEGER CHECK ("IMovCaja" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_AplDCxP_FK_DCxP_Aplicaciones" FOREIGN KEY ("FK_DCxP_Aplicaciones") REFERENCES "DCxP" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_AplDCxP_IMovCaja" FOREIGN KEY ("IMovCaja") REFERENCES "MovCaja" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_AplDCxP_Sys_GUID" ON "AplDCxP" ("Sys_GUID");

CREATE INDEX "ix_AplDCxP_FK_DCxP_Aplicaciones" ON "AplDCxP" ("FK_DCxP_Aplicaciones");

CREATE INDEX "ix_AplDCxP_IMovCaja" ON "AplDCxP" ("IMovCaja");

CREATE TABLE "AutoCodigo" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Entidad" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("Entidad", ' ')) <= 50 AND (instr(CAST("Entidad" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Entidad", ' ') AS BLOB)) <= 50)) NOT NULL,
  "Prefijo" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("Prefijo", ' ')) <= 30 AND (instr(CAST("Prefijo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Prefijo", ' ') AS BLOB)) <= 30)) NOT NULL DEFAULT '',
  "Siguiente" INTEGER CHECK ("Siguiente" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 1
);

CREATE UNIQUE INDEX "ux_AutoCodigo_Sys_GUID" ON "AutoCodigo" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_AutoCodigo_Entidad_Prefijo" ON "AutoCodigo" ("Entidad", "Prefijo");

CREATE TABLE "utdbaccessinfo" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "server" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("server", ' ')) <= 100 AND (instr(CAST("server" AS BLOB), x'00') = 0 OR length(CAST(rtrim("server", ' ') AS BLOB)) <= 100)),
  "userid" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("userid", ' ')) <= 50 AND (instr(CAST("userid" AS BLOB), x'00') = 0 OR length(CAST(rtrim("userid", ' ') AS BLOB)) <= 50)),
  "pwd" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("pwd", ' ')) <= 255 AND (instr(CAST("pwd" AS BLOB), x'00') = 0 OR length(CAST(rtrim("pwd", ' ') AS BLOB)) <= 255)),
  "db" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("db", ' ')) <= 100 AND (instr(CAST("db" AS BLOB), x'00') = 0 OR length(CAST(rtrim("db", ' ') AS BLOB)) <= 100)),
  "notas" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("notas", ' ')) <= 255 AND (instr(CAST("notas" AS BLOB), x'00') = 0 OR length(CAST(rtrim("notas", ' ') AS BLOB)) <= 255)),
  "id" VARCHAR(50) COLLATE GENERAL_CI CHECK (length(rtrim("id", ' ')) <= 50 AND (instr(CAST("id" AS BLOB), x'00') = 0 OR length(CAST(rtrim("id", ' ') AS BLOB)) <= 50)),
  "authmode" INTEGER CHECK ("authmode" BETWEEN -2147483648 AND 2147483647),
  "persistsecurity" BOOLEAN CHECK ("persistsecurity" BETWEEN -128 AND 127)
);

CREATE UNIQUE INDEX "ux_utdbaccessinfo_Sys_GUID" ON "utdbaccessinfo" ("Sys_GUID");

CREATE INDEX "ix_utdbaccessinfo_id" ON "utdbaccessinfo" ("id");

CREATE TABLE "ut_CFDInfo" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "uf_noCertificado" VARCHAR(30) COLLATE GENERAL_CI CHECK (length(rtrim("uf_noCertificado", ' ')) <= 30 AND (instr(CAST("uf_noCertificado" AS BLOB), x'00') = 0 OR length(CAST(rtrim("uf_noCertificado", ' ') AS BLOB)) <= 30)),
  "uf_Certificado" TEXT COLLATE GENERAL_CI,
  "uf_LlavePrivada" TEXT COLLATE GENERAL_CI,
  "uf_PFX" TEXT COLLATE GENERAL_CI
);

CREATE UNIQUE INDEX "ux_ut_CFDInfo_Sys_GUID" ON "ut_CFDInfo" ("Sys_GUID");

CREATE TABLE "ut_UbicacionConfiable" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Carpeta" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Carpeta", ' ')) <= 255 AND (instr(CAST("Carpeta" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Carpeta", ' ') AS BLOB)) <= 255)) NOT NULL
);

CREATE UNIQUE INDEX "ux_ut_UbicacionConfiable_Sys_GUID" ON "ut_UbicacionConfiable" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_ut_UbicacionConfiable_Carpeta" ON "ut_UbicacionConfiable" ("Carpeta");

CREATE TABLE "ut_FirmaArchivo" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "Archivo" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Archivo", ' ')) <= 255 AND (instr(CAST("Archivo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Archivo", ' ') AS BLOB)) <= 255)) NOT NULL,
  "Firma" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Firma", ' ')) <= 255 AND (instr(CAST("Firma" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Firma", ' ') AS BLOB)) <= 255)) NOT NULL
);

CREATE UNIQUE INDEX "ux_ut_FirmaArchivo_Sys_GUID" ON "ut_FirmaArchivo" ("Sys_GUID");

CREATE UNIQUE INDEX "ux_ut_FirmaArchivo_Archivo" ON "ut_FirmaArchivo" ("Archivo");

CREATE TABLE "tlvnZona" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "ID" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("ID", ' ')) <= 5 AND (instr(CAST("ID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("ID", ' ') AS BLOB)) <= 5)) NOT NULL,
  "Color" INTEGER CHECK ("Color" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "Fumar" BOOLEAN CHECK ("Fumar" BETWEEN -128 AND 127) DEFAULT 0,
  "Notas" VARCHAR(4096) COLLATE GENERAL_CI CHECK (length(rtrim("Notas", ' ')) <= 4096 AND (instr(CAST("Notas" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Notas", ' ') AS BLOB)) <= 4096)),
  "Mesero" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Mesero", ' ')) <= 32 AND (instr(CAST("Mesero" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Mesero", ' ') AS BLOB)) <= 32)),
  "Archivo" VARCHAR(255) COLLATE GENERAL_CI CHECK (length(rtrim("Archivo", ' ')) <= 255 AND (instr(CAST("Archivo" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Archivo", ' ') AS BLOB)) <= 255))
);

CREATE UNIQUE INDEX "ux_tlvnZona_Sys_GUID" ON "tlvnZona" ("Sys_GUID");

CREATE INDEX "ix_tlvnZona_ID" ON "tlvnZona" ("ID");

CREATE TABLE "tlvnMesa" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "IZona" INTEGER CHECK ("IZona" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "ID" VARCHAR(10) COLLATE GENERAL_CI CHECK (length(rtrim("ID", ' ')) <= 10 AND (instr(CAST("ID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("ID", ' ') AS BLOB)) <= 10)) NOT NULL,
  "Bandera" INTEGER CHECK ("Bandera" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "Personas" INTEGER CHECK ("Personas" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "X" INTEGER CHECK ("X" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "Y" INTEGER CHECK ("Y" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "H" INTEGER CHECK ("H" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "W" INTEGER CHECK ("W" BETWEEN -2147483648 AND 2147483647) DEFAULT 0,
  "Mesero" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Mesero", ' ')) <= 32 AND (instr(CAST("Mesero" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Mesero", ' ') AS BLOB)) <= 32)),
  "Notas" VARCHAR(4096) COLLATE GENERAL_CI CHECK (length(rtrim("Notas", ' ')) <= 4096 AND (instr(CAST("Notas" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Notas", ' ') AS BLOB)) <= 4096)),
  CONSTRAINT "fk_tlvnMesa_IZona" FOREIGN KEY ("IZona") REFERENCES "tlvnZona" ("Sys_PK") ON DELETE RESTRICT
);

CREATE UNIQUE INDEX "ux_tlvnMesa_Sys_GUID" ON "tlvnMesa" ("Sys_GUID");

CREATE INDEX "ix_tlvnMesa_IZona" ON "tlvnMesa" ("IZona");

CREATE INDEX "ix_tlvnMesa_ID" ON "tlvnMesa" ("ID");

CREATE TABLE "ut_cc_linea" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "uf_icc" INTEGER CHECK ("uf_icc" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "uf_ilinea" INTEGER CHECK ("uf_ilinea" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  CONSTRAINT "fk_ut_cc_linea_uf_icc" FOREIGN KEY ("uf_icc") REFERENCES "CConsumo" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_ut_cc_linea_uf_ilinea" FOREIGN KEY ("uf_ilinea") REFERENCES "Linea" ("Sys_PK") ON DELETE CASCADE
);

CREATE INDEX "ix_ut_cc_linea_uf_icc" ON "ut_cc_linea" ("uf_icc");

CREATE INDEX "ix_ut_cc_linea_uf_ilinea" ON "ut_cc_linea" ("uf_ilinea");

CREATE UNIQUE INDEX "ux_ut_cc_linea_uf_icc_uf_ilinea" ON "ut_cc_linea" ("uf_icc", "uf_ilinea");

CREATE TABLE "tlvnBarra" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Nombre" VARCHAR(100) COLLATE GENERAL_CI CHECK (length(rtrim("Nombre", ' ')) <= 100 AND (instr(CAST("Nombre" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Nombre", ' ') AS BLOB)) <= 100)) NOT NULL,
  "Tipo" INTEGER CHECK ("Tipo" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "Opciones" TEXT COLLATE GENERAL_CI
);

CREATE TABLE "tlvnAsignBarra" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "IBarra" INTEGER CHECK ("IBarra" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Tipo" INTEGER CHECK ("Tipo" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  "FK" INTEGER CHECK ("FK" BETWEEN -2147483648 AND 2147483647) NOT NULL,
  "Auto" INTEGER CHECK ("Auto" BETWEEN -2147483648 AND 2147483647) NOT NULL DEFAULT 0,
  CONSTRAINT "fk_tlvnAsignBarra_IBarra" FOREIGN KEY ("IBarra") REFERENCES "tlvnBarra" ("Sys_PK") ON DELETE CASCADE
);

CREATE INDEX "ix_tlvnAsignBarra_IBarra" ON "tlvnAsignBarra" ("IBarra");

CREATE INDEX "ix_tlvnAsignBarra_Tipo_FK" ON "tlvnAsignBarra" ("Tipo", "FK");

CREATE TABLE "ut_registroproduccion" (
  "Sys_PK" INTEGER PRIMARY KEY AUTOINCREMENT CHECK ("Sys_PK" BETWEEN -2147483648 AND 2147483647),
  "Sys_TimeStamp" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_GUID" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_GUID", ' ')) <= 32 AND (instr(CAST("Sys_GUID" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_GUID", ' ') AS BLOB)) <= 32)),
  "Sys_DTCreated" DATETIME DEFAULT (datetime('now','localtime')),
  "Sys_User" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_User", ' ')) <= 5 AND (instr(CAST("Sys_User" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_User", ' ') AS BLOB)) <= 5)),
  "Sys_LastUser" VARCHAR(5) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_LastUser", ' ')) <= 5 AND (instr(CAST("Sys_LastUser" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_LastUser", ' ') AS BLOB)) <= 5)),
  "Sys_Exported" BOOLEAN CHECK ("Sys_Exported" BETWEEN -128 AND 127) DEFAULT 0,
  "Sys_DTExported" DATETIME,
  "Sys_Info" VARCHAR(32) COLLATE GENERAL_CI CHECK (length(rtrim("Sys_Info", ' ')) <= 32 AND (instr(CAST("Sys_Info" AS BLOB), x'00') = 0 OR length(CAST(rtrim("Sys_Info", ' ') AS BLOB)) <= 32)),
  "fecha_hora" DATETIME,
  "existencia_almacen" DOUBLE NOT NULL DEFAULT 0,
  "cantidad_requerida" DOUBLE NOT NULL DEFAULT 0,
  "fk_iproducto" INTEGER CHECK ("fk_iproducto" BETWEEN -2147483648 AND 2147483647),
  "fk_ialmacen" INTEGER CHECK ("fk_ialmacen" BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT "fk_ut_registroproduccion_fk_iproducto" FOREIGN KEY ("fk_iproducto") REFERENCES "Producto" ("Sys_PK") ON DELETE CASCADE,
  CONSTRAINT "fk_ut_registroproduccion_fk_ialmacen" FOREIGN KEY ("fk_ialmacen") REFERENCES "Almacen" ("Sys_PK") ON DELETE CASCADE
);

CREATE UNIQUE INDEX "ux_ut_registroproduccion_Sys_GUID" ON "ut_registroproduccion" ("Sys_GUID");

CREATE INDEX "ix_ut_registroproduccion_fecha_hora" ON "ut_registroproduccion" ("fecha_hora");

CREATE INDEX "ix_ut_registroproduccion_fk_iproducto" ON "ut_registroproduccion" ("fk_iproducto");

CREATE INDEX "ix_ut_registroproduccion_fk_ialmacen" ON "ut_registroproduccion" ("fk_ialmacen");

CREATE VIEW "qVentasServicioDomicilio" AS SELECT Venta.Sys_PK, Venta.Sys_DTCreated, Venta.Fecha, Venta.Referencia, Venta.ICliente, Cliente.Nombre AS NombreCliente, COALESCE(NULLIF(Cliente.Telefonos, ''), Domicilio.Telefonos) AS Telefonos, Domicilio.Direccion, Domicilio.Colonia, Ciudad.Nombre AS Poblacion, EdoProv.Nombre AS NombreEstado, Pais.Nombre AS NombrePais, (COALESCE(Venta.Subtotal, 0) - COALESCE(Venta.Descuento1, 0) - COALESCE(Venta.Descuento2, 0) + COALESCE(Venta.Impuesto1, 0) + COALESCE(Venta.Impuesto2, 0) + COALESCE(Venta.Impuesto3, 0) + COALESCE(Venta.Impuesto4, 0)) AS Total, Venta.IRepartidor, Venta.StatusAdministrativo, Venta.StatusFinanciero, Venta.TlvnNota AS tlvnNota FROM Venta LEFT JOIN Cliente ON Venta.ICliente = Cliente.Sys_PK LEFT JOIN Domicilio ON Cliente.Domicilio1 = Domicilio.Sys_PK LEFT JOIN Ciudad ON Domicilio.ICiudad = Ciudad.Sys_PK LEFT JOIN EdoProv ON Ciudad.Estado = EdoProv.Sys_PK LEFT JOIN Pais ON EdoProv.IPais = Pais.Sys_PK WHERE Venta.Documento = 6 AND COALESCE(Venta.tlvnMesa, '') = '' AND (Venta.StatusAdministrativo IN (4, 5) OR (Venta.StatusAdministrativo = 3 AND (Venta.IRepartidor IS NOT NULL OR COALESCE(Venta.TlvnNota, '') <> '')));

CREATE VIEW "qVentasServicioMesa" AS SELECT Sys_PK, IAgente, tlvnMesa, TlvnPersonas, TlvnNota, (COALESCE(Subtotal, 0) - COALESCE(Descuento1, 0) - COALESCE(Descuento2, 0) + COALESCE(Impuesto1, 0) + COALESCE(Impuesto2, 0) + COALESCE(Impuesto3, 0) + COALESCE(Impuesto4, 0)) AS Total, StatusAdministrativo, Referencia, ICliente, ICConsumo, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, Notas FROM Venta WHERE StatusAdministrativo IN (1, 2) AND COALESCE(tlvnMesa, '') <> '';

CREATE VIEW "V_Divisas" AS SELECT Sys_PK, Codigo, Descripcion FROM Divisa;

CREATE VIEW "V_Marcas" AS SELECT Sys_PK, Codigo, Descripcion FROM Marca;

CREATE VIEW "V_Departamentos" AS SELECT Sys_PK, Codigo, Descripcion FROM Departamento;

CREATE VIEW "V_CfgImpuestos" AS SELECT Sys_PK, Nombre FROM cfgImpuesto;

CREATE VIEW "V_Proveedores" AS SELECT Sys_PK, Codigo, Nombre FROM Proveedor;

CREATE VIEW "V_Agentes" AS SELECT Sys_PK, Codigo, Nombre, Telefono, eMail, uf_Capitan FROM Agente;

CREATE VIEW "qryExistenciasByAlmacen" AS SELECT e.FK_Producto_IExistencias AS PKProducto, a.Descripcion AS Almacen, p.Unidad AS Unidad, e.Existencia AS Existencia FROM Existencias e INNER JOIN Almacen a ON a.Sys_PK = e.IAlmacen INNER JOIN Producto p ON p.Sys_PK = e.FK_Producto_IExistencias;

CREATE VIEW "Ejecutivo" AS SELECT Sys_PK, COALESCE(NULLIF(Sys_Info, ''), Sys_GUID) AS Sys_GUID_Agente, Nombre FROM Agente;

CREATE VIEW "qProdTlvn" AS SELECT p.Sys_PK AS Sys_PK, p.Descripcion AS Descripcion, p.Precio1 AS Precio1, p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4, p.Precio5 AS Precio5, p.Color AS Color, p.PathImg1 AS Data1, p.TieneImagenes AS VincularData, p.IClase AS IClase, p.ITipo AS ITipo, p.ILinea AS ILinea, p.IDivisa AS IDivisa, d.TCambio AS TipoCambio, i.I1Venta AS Impuesto1, i.I2Venta AS Impuesto2, i.I3Venta AS Impuesto3, i.I4Venta AS Impuesto4, i.Nombre AS NombreImpuesto, CASE WHEN EXISTS (SELECT 1 FROM IVariable v WHERE v.FK_Producto_IVariables = p.Sys_PK) THEN 1 ELSE 0 END AS Variables, p.lim2 AS lim2, p.lim3 AS lim3, p.lim4 AS lim4, p.lim5 AS lim5, p.flagLimites AS flagLimites, p.Unidad AS Unidad, p.FactorB AS FactorB, i.I1Venta AS I1Venta, i.I2Venta AS I2Venta, i.I3Venta AS I3Venta, i.I4Venta AS I4Venta, i.Nombre AS Nombre FROM Producto p LEFT JOIN Divisa d ON d.Sys_PK = p.IDivisa LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos WHERE p.IClase >= 2 AND p.IClase <= 4;

CREATE VIEW "qProdTlvnXCProd" AS SELECT q.*, cp.ICentrosProduccion AS ICentrosProduccion FROM qProdTlvn q INNER JOIN CProduccion_Producto_ cp ON cp.IProductos = q.Sys_PK;

CREATE VIEW "qLineasXCProd" AS SELECT DISTINCT l.Sys_PK AS Sys_PK, l.Descripcion AS Descripcion, l.Color AS Color, l.Visible AS Visible, l.Codigo AS Codigo, q.ICentrosProduccion AS ICProduccion FROM Linea l INNER JOIN qProdTlvnXCProd q ON q.ILinea = l.Sys_PK;

CREATE VIEW "qProdCPCC" AS SELECT cc.IConsumo AS IConsumo, cp.IProductos AS IProductos, cp.ICentrosProduccion AS ICentrosProduccion FROM CConsumo_CProduccion_ cc INNER JOIN CProduccion_Producto_ cp ON cp.ICentrosProduccion = cc.ICProduccion;

CREATE VIEW "qBarrasTlvn" AS SELECT b.Sys_PK AS Sys_PK, b.Nombre AS Nombre, b.Tipo AS Tipo, b.Opciones AS Opciones, a.Tipo AS AsignadoA, a.FK AS PKAsignadoA, a.Auto AS Auto, a.Sys_PK AS IAsignacion FROM tlvnAsignBarra a INNER JOIN tlvnBarra b ON b.Sys_PK = a.IBarra;

CREATE VIEW "qProdTlvn2" AS SELECT p.Sys_PK AS Sys_PK, p.Descripcion AS Descripcion, p.Codigo AS Codigo, p.Precio1 AS Precio1, p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4, p.Precio5 AS Precio5, p.Color AS Color, p.IClase AS IClase, p.ITipo AS ITipo, p.ILinea AS ILinea, p.Adicional AS Adicional, COALESCE(d.TCambio, 1) AS Factor, i.I1Venta AS Impuesto1, i.I2Venta AS Impuesto2, i.I3Venta AS Impuesto3, i.I4Venta AS Impuesto4, i.Nombre AS NombreImpuesto, CASE WHEN EXISTS (SELECT 1 FROM IVariable v WHERE v.FK_Producto_IVariables = p.Sys_PK) THEN 1 ELSE 0 END AS Variables FROM Producto p LEFT JOIN Divisa d ON d.Sys_PK = p.IDivisa LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos WHERE p.IClase >= 2 AND p.IClase <= 4;

CREATE VIEW "qLineaRecetasAdicionales" AS SELECT l.Sys_PK AS Sys_PK, l.Descripcion AS Descripcion FROM Linea l WHERE EXISTS (SELECT 1 FROM Producto p WHERE p.ILinea = l.Sys_PK AND p.IClase = 2 AND p.Adicional <> 0);

CREATE VIEW "qRecetaConstanteTlvn" AS SELECT e.Sys_PK AS Sys_PK, e.FK_Producto_Elementos AS FK_Producto_Elementos, e.Elemento AS Elemento, p.IClase AS IClase, p.ITipo AS ITipo, p.Codigo AS Codigo, p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, e.Cantidad AS Cantidad, e.CantDemasiado AS CantDemasiado, e.CantMucho AS CantMucho, e.CantPoco AS CantPoco FROM IEnsamble e INNER JOIN Producto p ON p.Sys_PK = e.Elemento;

CREATE VIEW "qAdicionalesTlvn" AS SELECT a.Sys_PK AS Sys_PK, a.FK_DOrden_Adicionales AS FK_DOrden_Adicionales, a.IProducto AS IProducto, p.Codigo AS Codigo, p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, a.Cantidad AS Cantidad, p.IClase AS IClase, p.ITipo AS ITipo FROM DAdicionales a INNER JOIN Producto p ON p.Sys_PK = a.IProducto;

CREATE VIEW "qAdicionalesD2Tlvn" AS SELECT a.Sys_PK AS Sys_PK, a.FK_DAdicionales_IAdicionales AS FK_DAdicionales_IAdicionales, a.IProducto AS IProducto, p.Codigo AS Codigo, p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, a.Cantidad AS Cantidad, p.IClase AS IClase, p.ITipo AS ITipo FROM DAdic2 a INNER JOIN Producto p ON p.Sys_PK = a.IProducto;

CREATE VIEW "qVentasOrdenPendienteTlvn" AS SELECT v.Sys_PK AS Sys_PK, v.Fecha AS Fecha, v.Referencia AS Referencia, c.Nombre AS NombreCliente FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente WHERE EXISTS (SELECT 1 FROM Orden o WHERE o.IVenta = v.Sys_PK AND o.Status <> 3 AND o.Status <> 4);

