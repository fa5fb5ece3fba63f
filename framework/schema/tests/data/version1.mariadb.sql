-- The schema as first released (version 1), in the DDL it made on mariadb. An upgrade test
-- builds a version-1 database from it. Each statement ends with a semicolon and a blank line.

CREATE TABLE `ut_version_esquema` (
  `Version` INT NOT NULL,
  `Aplicado` DATETIME DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `GlobalVar` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `VarName` VARCHAR(50) NOT NULL,
  `VarValue` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_GlobalVar_Sys_GUID` ON `GlobalVar` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_GlobalVar_VarName` ON `GlobalVar` (`VarName`);

CREATE TABLE `ut_registro_transaccion` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IUsuario` INT,
  `Tipo` SMALLINT,
  `Clave` INT,
  `Entidad` SMALLINT,
  `Notas` LONGTEXT,
  `PKUserAuthorized` INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_ut_registro_transaccion_Sys_GUID` ON `ut_registro_transaccion` (`Sys_GUID`);

CREATE INDEX `ix_ut_registro_transaccion_Entidad_Clave` ON `ut_registro_transaccion` (`Entidad`, `Clave`);

CREATE TABLE `TUser` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Usuario` VARCHAR(30) NOT NULL,
  `Nombre` VARCHAR(100),
  `ClaveHash` VARCHAR(255) NOT NULL,
  `Habilitado` TINYINT(1) NOT NULL DEFAULT 1
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_TUser_Sys_GUID` ON `TUser` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_TUser_Usuario` ON `TUser` (`Usuario`);

CREATE TABLE `UserGroup` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Nombre` VARCHAR(50) NOT NULL,
  `Descripcion` VARCHAR(255),
  `Administradores` TINYINT(1) NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_UserGroup_Sys_GUID` ON `UserGroup` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_UserGroup_Nombre` ON `UserGroup` (`Nombre`);

CREATE TABLE `UserGroup_TUser_` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IGrupo` INT NOT NULL,
  `IUsuario` INT NOT NULL,
  CONSTRAINT `fk_UserGroup_TUser__IGrupo` FOREIGN KEY (`IGrupo`) REFERENCES `UserGroup` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_UserGroup_TUser__IUsuario` FOREIGN KEY (`IUsuario`) REFERENCES `TUser` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_UserGroup_TUser__Sys_GUID` ON `UserGroup_TUser_` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_UserGroup_TUser__IGrupo_IUsuario` ON `UserGroup_TUser_` (`IGrupo`, `IUsuario`);

CREATE INDEX `ix_UserGroup_TUser__IUsuario` ON `UserGroup_TUser_` (`IUsuario`);

CREATE TABLE `UserRight` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `Descripcion` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_UserRight_Sys_GUID` ON `UserRight` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_UserRight_Codigo` ON `UserRight` (`Codigo`);

CREATE TABLE `UserRight_TUser_` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IDerecho` INT NOT NULL,
  `IUsuario` INT NOT NULL,
  CONSTRAINT `fk_UserRight_TUser__IDerecho` FOREIGN KEY (`IDerecho`) REFERENCES `UserRight` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_UserRight_TUser__IUsuario` FOREIGN KEY (`IUsuario`) REFERENCES `TUser` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_UserRight_TUser__Sys_GUID` ON `UserRight_TUser_` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_UserRight_TUser__IDerecho_IUsuario` ON `UserRight_TUser_` (`IDerecho`, `IUsuario`);

CREATE INDEX `ix_UserRight_TUser__IUsuario` ON `UserRight_TUser_` (`IUsuario`);

CREATE TABLE `UserRight_UserGroup_` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IDerecho` INT NOT NULL,
  `IGrupo` INT NOT NULL,
  CONSTRAINT `fk_UserRight_UserGroup__IDerecho` FOREIGN KEY (`IDerecho`) REFERENCES `UserRight` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_UserRight_UserGroup__IGrupo` FOREIGN KEY (`IGrupo`) REFERENCES `UserGroup` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_UserRight_UserGroup__Sys_GUID` ON `UserRight_UserGroup_` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_UserRight_UserGroup__IDerecho_IGrupo` ON `UserRight_UserGroup_` (`IDerecho`, `IGrupo`);

CREATE INDEX `ix_UserRight_UserGroup__IGrupo` ON `UserRight_UserGroup_` (`IGrupo`);

CREATE TABLE `Pais` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(8) NOT NULL,
  `CodigoTel` VARCHAR(5),
  `Nombre` VARCHAR(50) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Pais_Sys_GUID` ON `Pais` (`Sys_GUID`);

CREATE INDEX `ix_Pais_Codigo` ON `Pais` (`Codigo`);

CREATE INDEX `ix_Pais_Nombre` ON `Pais` (`Nombre`);

CREATE TABLE `EdoProv` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(8) NOT NULL,
  `IPais` INT,
  `Nombre` VARCHAR(50) NOT NULL,
  CONSTRAINT `fk_EdoProv_IPais` FOREIGN KEY (`IPais`) REFERENCES `Pais` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_EdoProv_Sys_GUID` ON `EdoProv` (`Sys_GUID`);

CREATE INDEX `ix_EdoProv_IPais` ON `EdoProv` (`IPais`);

CREATE INDEX `ix_EdoProv_Codigo` ON `EdoProv` (`Codigo`);

CREATE INDEX `ix_EdoProv_Nombre` ON `EdoProv` (`Nombre`);

CREATE TABLE `Ciudad` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(8) NOT NULL,
  `CodigoTel` VARCHAR(5),
  `Estado` INT,
  `Nombre` VARCHAR(50) NOT NULL,
  CONSTRAINT `fk_Ciudad_Estado` FOREIGN KEY (`Estado`) REFERENCES `EdoProv` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Ciudad_Sys_GUID` ON `Ciudad` (`Sys_GUID`);

CREATE INDEX `ix_Ciudad_Estado` ON `Ciudad` (`Estado`);

CREATE INDEX `ix_Ciudad_Codigo` ON `Ciudad` (`Codigo`);

CREATE INDEX `ix_Ciudad_Nombre` ON `Ciudad` (`Nombre`);

CREATE TABLE `Divisa` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(10) NOT NULL,
  `Descripcion` VARCHAR(50),
  `TCambio` DECIMAL(19,4) NOT NULL DEFAULT 1
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Divisa_Sys_GUID` ON `Divisa` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Divisa_Codigo` ON `Divisa` (`Codigo`);

CREATE TABLE `Almacen` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30),
  `Descripcion` VARCHAR(100) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Almacen_Sys_GUID` ON `Almacen` (`Sys_GUID`);

CREATE INDEX `ix_Almacen_Codigo` ON `Almacen` (`Codigo`);

CREATE TABLE `Marca` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `Descripcion` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Marca_Sys_GUID` ON `Marca` (`Sys_GUID`);

CREATE INDEX `ix_Marca_Codigo` ON `Marca` (`Codigo`);

CREATE TABLE `Departamento` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `Descripcion` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Departamento_Sys_GUID` ON `Departamento` (`Sys_GUID`);

CREATE INDEX `ix_Departamento_Codigo` ON `Departamento` (`Codigo`);

CREATE TABLE `Proveedor` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `Nombre` VARCHAR(150),
  `RFC` VARCHAR(20),
  `Telefonos` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Proveedor_Sys_GUID` ON `Proveedor` (`Sys_GUID`);

CREATE INDEX `ix_Proveedor_Codigo` ON `Proveedor` (`Codigo`);

CREATE INDEX `ix_Proveedor_Nombre` ON `Proveedor` (`Nombre`);

CREATE TABLE `cfgImpuesto` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Nombre` VARCHAR(100) NOT NULL,
  `I1Venta` VARCHAR(30),
  `I2Venta` VARCHAR(30),
  `I3Venta` VARCHAR(30),
  `I4Venta` VARCHAR(30)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_cfgImpuesto_Sys_GUID` ON `cfgImpuesto` (`Sys_GUID`);

CREATE TABLE `Linea` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `Descripcion` VARCHAR(100),
  `Color` INT,
  `Visible` TINYINT(1) NOT NULL DEFAULT 1,
  `Clase` INT,
  `uf_indicaciones` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Linea_Sys_GUID` ON `Linea` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Linea_Codigo` ON `Linea` (`Codigo`);

CREATE INDEX `ix_Linea_Clase` ON `Linea` (`Clase`);

CREATE TABLE `GrupoProductos` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Nombre` VARCHAR(100) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_GrupoProductos_Sys_GUID` ON `GrupoProductos` (`Sys_GUID`);

CREATE INDEX `ix_GrupoProductos_Nombre` ON `GrupoProductos` (`Nombre`);

CREATE TABLE `Producto` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `CodBar1` VARCHAR(30),
  `CodBar2` VARCHAR(30),
  `CodBar3` VARCHAR(30),
  `Descripcion` VARCHAR(250),
  `IClase` INT NOT NULL DEFAULT 4,
  `ITipo` INT NOT NULL DEFAULT 2,
  `ILinea` INT,
  `IMarca` INT,
  `IDivisa` INT,
  `IDepartamento` INT,
  `Impuestos` INT,
  `Proveedor1` INT,
  `Proveedor2` INT,
  `Proveedor3` INT,
  `Unidad` VARCHAR(25),
  `UnidadB` VARCHAR(25),
  `FactorB` DOUBLE DEFAULT 0,
  `UnidadC` VARCHAR(25),
  `FactorC` DOUBLE DEFAULT 0,
  `UnidadD` VARCHAR(25),
  `FactorD` DOUBLE DEFAULT 0,
  `UnidadE` VARCHAR(25),
  `FactorE` DOUBLE DEFAULT 0,
  `CostoUltimo` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CostoPromedio` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CDirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CIndirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CManoObra` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CMaquinaria` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `MetodoValuacion` INT DEFAULT 0,
  `Minimo` DOUBLE,
  `Maximo` DOUBLE,
  `DiasEntrega` INT,
  `PuntoReorden` DOUBLE,
  `Existencia` DOUBLE DEFAULT 0,
  `Notas` LONGTEXT,
  `Visible` TINYINT(1) NOT NULL DEFAULT 1,
  `Color` INT,
  `TipoComision` INT DEFAULT 0,
  `FormaComision` INT DEFAULT 0,
  `Comision` DOUBLE,
  `Comision1` DOUBLE,
  `Comision2` DOUBLE,
  `Comision3` DOUBLE,
  `Comision4` DOUBLE,
  `Comision5` DOUBLE,
  `PPuntos` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Precio1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Precio2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Precio3` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Precio4` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Precio5` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Utilidad1` DOUBLE,
  `Utilidad2` DOUBLE,
  `Utilidad3` DOUBLE,
  `Utilidad4` DOUBLE,
  `Utilidad5` DOUBLE,
  `UtilidadMinima` DOUBLE,
  `Adicional` TINYINT(1) NOT NULL DEFAULT 0,
  `PrecioAdicional1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `PrecioAdicional2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `PrecioAdicional3` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `PrecioAdicional4` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `PrecioAdicional5` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `lim2` DOUBLE,
  `lim3` DOUBLE,
  `lim4` DOUBLE,
  `lim5` DOUBLE,
  `flagLimites` TINYINT(1),
  `flagUtilidad` TINYINT(1),
  `ValorExtra1` DOUBLE,
  `ValorExtra2` DOUBLE,
  `ValorExtra3` DOUBLE,
  `ValorExtra4` DOUBLE,
  `IndicadorA` TINYINT(1),
  `IndicadorB` TINYINT(1),
  `uf_inhabilitado` TINYINT(1) NOT NULL DEFAULT 0,
  `uf_solicitarcantidad` TINYINT(1) NOT NULL DEFAULT 0,
  `PathImg1` VARCHAR(255),
  `PathImg2` VARCHAR(255),
  `TieneImagenes` TINYINT(1) NOT NULL DEFAULT 0,
  CONSTRAINT `fk_Producto_ILinea` FOREIGN KEY (`ILinea`) REFERENCES `Linea` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_IMarca` FOREIGN KEY (`IMarca`) REFERENCES `Marca` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_IDepartamento` FOREIGN KEY (`IDepartamento`) REFERENCES `Departamento` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_Impuestos` FOREIGN KEY (`Impuestos`) REFERENCES `cfgImpuesto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_Proveedor1` FOREIGN KEY (`Proveedor1`) REFERENCES `Proveedor` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_Proveedor2` FOREIGN KEY (`Proveedor2`) REFERENCES `Proveedor` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Producto_Proveedor3` FOREIGN KEY (`Proveedor3`) REFERENCES `Proveedor` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Producto_Sys_GUID` ON `Producto` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Producto_Codigo` ON `Producto` (`Codigo`);

CREATE INDEX `ix_Producto_CodBar1` ON `Producto` (`CodBar1`);

CREATE INDEX `ix_Producto_CodBar2` ON `Producto` (`CodBar2`);

CREATE INDEX `ix_Producto_CodBar3` ON `Producto` (`CodBar3`);

CREATE INDEX `ix_Producto_Descripcion` ON `Producto` (`Descripcion`);

CREATE INDEX `ix_Producto_IClase` ON `Producto` (`IClase`);

CREATE INDEX `ix_Producto_ILinea` ON `Producto` (`ILinea`);

CREATE INDEX `ix_Producto_IMarca` ON `Producto` (`IMarca`);

CREATE INDEX `ix_Producto_IDivisa` ON `Producto` (`IDivisa`);

CREATE INDEX `ix_Producto_IDepartamento` ON `Producto` (`IDepartamento`);

CREATE INDEX `ix_Producto_Impuestos` ON `Producto` (`Impuestos`);

CREATE INDEX `ix_Producto_Proveedor1` ON `Producto` (`Proveedor1`);

CREATE INDEX `ix_Producto_Proveedor2` ON `Producto` (`Proveedor2`);

CREATE INDEX `ix_Producto_Proveedor3` ON `Producto` (`Proveedor3`);

CREATE TABLE `GrupoProductos_Producto_` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IGrupos` INT NOT NULL,
  `IProductos` INT NOT NULL,
  CONSTRAINT `fk_GrupoProductos_Producto__IGrupos` FOREIGN KEY (`IGrupos`) REFERENCES `GrupoProductos` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_GrupoProductos_Producto__IProductos` FOREIGN KEY (`IProductos`) REFERENCES `Producto` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_GrupoProductos_Producto__Sys_GUID` ON `GrupoProductos_Producto_` (`Sys_GUID`);

CREATE INDEX `ix_GrupoProductos_Producto__IGrupos` ON `GrupoProductos_Producto_` (`IGrupos`);

CREATE INDEX `ix_GrupoProductos_Producto__IProductos` ON `GrupoProductos_Producto_` (`IProductos`);

CREATE UNIQUE INDEX `ux_GrupoProductos_Producto__IGrupos_IProductos` ON `GrupoProductos_Producto_` (`IGrupos`, `IProductos`);

CREATE TABLE `IEnsamble` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_Producto_Elementos` INT NOT NULL,
  `Elemento` INT,
  `Unidad` VARCHAR(25),
  `Cantidad` DOUBLE,
  `CantDemasiado` DOUBLE,
  `CantMucho` DOUBLE,
  `CantPoco` DOUBLE,
  `Omitible` TINYINT(1) NOT NULL DEFAULT 0,
  `Reemplazo` INT,
  CONSTRAINT `fk_IEnsamble_FK_Producto_Elementos` FOREIGN KEY (`FK_Producto_Elementos`) REFERENCES `Producto` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_IEnsamble_Elemento` FOREIGN KEY (`Elemento`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_IEnsamble_Reemplazo` FOREIGN KEY (`Reemplazo`) REFERENCES `Producto` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_IEnsamble_Sys_GUID` ON `IEnsamble` (`Sys_GUID`);

CREATE INDEX `ix_IEnsamble_FK_Producto_Elementos` ON `IEnsamble` (`FK_Producto_Elementos`);

CREATE INDEX `ix_IEnsamble_Elemento` ON `IEnsamble` (`Elemento`);

CREATE INDEX `ix_IEnsamble_Reemplazo` ON `IEnsamble` (`Reemplazo`);

CREATE TABLE `IVariable` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_Producto_IVariables` INT NOT NULL,
  `Descripcion` VARCHAR(35),
  `Grupo` INT,
  `Factor` DOUBLE,
  `Minimo` DOUBLE,
  `Maximo` DOUBLE,
  `PAdicional` INT NOT NULL DEFAULT 0,
  `CDirectoProm` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CManoObraProm` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CIndirectoProm` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `CMaquinariaProm` DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT `fk_IVariable_FK_Producto_IVariables` FOREIGN KEY (`FK_Producto_IVariables`) REFERENCES `Producto` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_IVariable_Grupo` FOREIGN KEY (`Grupo`) REFERENCES `GrupoProductos` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_IVariable_Sys_GUID` ON `IVariable` (`Sys_GUID`);

CREATE INDEX `ix_IVariable_FK_Producto_IVariables` ON `IVariable` (`FK_Producto_IVariables`);

CREATE INDEX `ix_IVariable_Grupo` ON `IVariable` (`Grupo`);

CREATE TABLE `Existencias` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_Producto_IExistencias` INT NOT NULL,
  `IAlmacen` INT,
  `Existencia` DOUBLE NOT NULL DEFAULT 0,
  CONSTRAINT `fk_Existencias_FK_Producto_IExistencias` FOREIGN KEY (`FK_Producto_IExistencias`) REFERENCES `Producto` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_Existencias_IAlmacen` FOREIGN KEY (`IAlmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Existencias_Sys_GUID` ON `Existencias` (`Sys_GUID`);

CREATE INDEX `ix_Existencias_FK_Producto_IExistencias` ON `Existencias` (`FK_Producto_IExistencias`);

CREATE INDEX `ix_Existencias_IAlmacen` ON `Existencias` (`IAlmacen`);

CREATE UNIQUE INDEX `ux_Existencias_FK_Producto_IExistencias_IAlmacen` ON `Existencias` (`FK_Producto_IExistencias`, `IAlmacen`);

CREATE TABLE `Lote` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IProducto` INT NOT NULL,
  `IAlmacen` INT,
  `Numero` VARCHAR(50) NOT NULL,
  `Caducidad` DATETIME,
  `Existencia` DOUBLE NOT NULL DEFAULT 0,
  CONSTRAINT `fk_Lote_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Lote_IAlmacen` FOREIGN KEY (`IAlmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Lote_Sys_GUID` ON `Lote` (`Sys_GUID`);

CREATE INDEX `ix_Lote_IProducto` ON `Lote` (`IProducto`);

CREATE INDEX `ix_Lote_IAlmacen` ON `Lote` (`IAlmacen`);

CREATE INDEX `ix_Lote_Numero` ON `Lote` (`Numero`);

CREATE TABLE `NumeroSerie` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IProducto` INT NOT NULL,
  `IAlmacen` INT,
  `Numero` VARCHAR(50) NOT NULL,
  `Disponible` TINYINT(1) NOT NULL DEFAULT 1,
  CONSTRAINT `fk_NumeroSerie_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_NumeroSerie_IAlmacen` FOREIGN KEY (`IAlmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_NumeroSerie_Sys_GUID` ON `NumeroSerie` (`Sys_GUID`);

CREATE INDEX `ix_NumeroSerie_IProducto` ON `NumeroSerie` (`IProducto`);

CREATE INDEX `ix_NumeroSerie_IAlmacen` ON `NumeroSerie` (`IAlmacen`);

CREATE INDEX `ix_NumeroSerie_Numero` ON `NumeroSerie` (`Numero`);

CREATE TABLE `CProduccion` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30),
  `Descripcion` VARCHAR(100) NOT NULL,
  `AlmacenMP` INT,
  `AlmacenPT` INT,
  CONSTRAINT `fk_CProduccion_AlmacenMP` FOREIGN KEY (`AlmacenMP`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_CProduccion_AlmacenPT` FOREIGN KEY (`AlmacenPT`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_CProduccion_Sys_GUID` ON `CProduccion` (`Sys_GUID`);

CREATE INDEX `ix_CProduccion_Codigo` ON `CProduccion` (`Codigo`);

CREATE INDEX `ix_CProduccion_AlmacenMP` ON `CProduccion` (`AlmacenMP`);

CREATE INDEX `ix_CProduccion_AlmacenPT` ON `CProduccion` (`AlmacenPT`);

CREATE TABLE `CProduccion_Producto_` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `ICentrosProduccion` INT NOT NULL,
  `IProductos` INT NOT NULL,
  CONSTRAINT `fk_CProduccion_Producto__ICentrosProduccion` FOREIGN KEY (`ICentrosProduccion`) REFERENCES `CProduccion` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_CProduccion_Producto__IProductos` FOREIGN KEY (`IProductos`) REFERENCES `Producto` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_CProduccion_Producto__Sys_GUID` ON `CProduccion_Producto_` (`Sys_GUID`);

CREATE INDEX `ix_CProduccion_Producto__ICentrosProduccion` ON `CProduccion_Producto_` (`ICentrosProduccion`);

CREATE INDEX `ix_CProduccion_Producto__IProductos` ON `CProduccion_Producto_` (`IProductos`);

CREATE UNIQUE INDEX `ux_CProduccion_Producto__ICentrosProduccion_IProductos` ON `CProduccion_Producto_` (`ICentrosProduccion`, `IProductos`);

CREATE TABLE `CConsumo` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Descripcion` VARCHAR(100) NOT NULL,
  `IAlmacen` INT,
  `Precio` INT NOT NULL DEFAULT 1,
  `uf_inhabilitado` TINYINT(1) NOT NULL DEFAULT 0,
  `uf_grupoprod` INT,
  CONSTRAINT `fk_CConsumo_IAlmacen` FOREIGN KEY (`IAlmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_CConsumo_uf_grupoprod` FOREIGN KEY (`uf_grupoprod`) REFERENCES `GrupoProductos` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_CConsumo_Sys_GUID` ON `CConsumo` (`Sys_GUID`);

CREATE INDEX `ix_CConsumo_IAlmacen` ON `CConsumo` (`IAlmacen`);

CREATE INDEX `ix_CConsumo_uf_inhabilitado` ON `CConsumo` (`uf_inhabilitado`);

CREATE INDEX `ix_CConsumo_uf_grupoprod` ON `CConsumo` (`uf_grupoprod`);

CREATE TABLE `CConsumo_CProduccion_` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IConsumo` INT NOT NULL,
  `ICProduccion` INT NOT NULL,
  CONSTRAINT `fk_CConsumo_CProduccion__IConsumo` FOREIGN KEY (`IConsumo`) REFERENCES `CConsumo` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_CConsumo_CProduccion__ICProduccion` FOREIGN KEY (`ICProduccion`) REFERENCES `CProduccion` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_CConsumo_CProduccion__Sys_GUID` ON `CConsumo_CProduccion_` (`Sys_GUID`);

CREATE INDEX `ix_CConsumo_CProduccion__IConsumo` ON `CConsumo_CProduccion_` (`IConsumo`);

CREATE INDEX `ix_CConsumo_CProduccion__ICProduccion` ON `CConsumo_CProduccion_` (`ICProduccion`);

CREATE UNIQUE INDEX `ux_CConsumo_CProduccion__IConsumo_ICProduccion` ON `CConsumo_CProduccion_` (`IConsumo`, `ICProduccion`);

CREATE TABLE `Domicilio` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Direccion` VARCHAR(255),
  `Colonia` VARCHAR(100),
  `CodPos` VARCHAR(10),
  `Telefonos` VARCHAR(100),
  `Notas` LONGTEXT,
  `ICiudad` INT,
  CONSTRAINT `fk_Domicilio_ICiudad` FOREIGN KEY (`ICiudad`) REFERENCES `Ciudad` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Domicilio_Sys_GUID` ON `Domicilio` (`Sys_GUID`);

CREATE INDEX `ix_Domicilio_CodPos` ON `Domicilio` (`CodPos`);

CREATE INDEX `ix_Domicilio_ICiudad` ON `Domicilio` (`ICiudad`);

CREATE TABLE `TipoCliente` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30),
  `Descripcion` VARCHAR(100) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_TipoCliente_Sys_GUID` ON `TipoCliente` (`Sys_GUID`);

CREATE TABLE `Cliente` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30) NOT NULL,
  `Nombre` VARCHAR(150),
  `RFC` VARCHAR(20),
  `CURP` VARCHAR(20),
  `Telefonos` VARCHAR(100),
  `eMail` VARCHAR(100),
  `Notas` LONGTEXT,
  `Domicilio1` INT,
  `IDivisa` INT,
  `Tipo` INT,
  `Descuento` DOUBLE DEFAULT 0,
  `Precio` INT NOT NULL DEFAULT 1,
  `LimiteCredito` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Uf_Sys_Baja` DATETIME,
  `Estatus` INT NOT NULL DEFAULT 1,
  `Clasificacion` INT NOT NULL DEFAULT 0,
  CONSTRAINT `fk_Cliente_Domicilio1` FOREIGN KEY (`Domicilio1`) REFERENCES `Domicilio` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Cliente_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Cliente_Tipo` FOREIGN KEY (`Tipo`) REFERENCES `TipoCliente` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Cliente_Sys_GUID` ON `Cliente` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Cliente_Codigo` ON `Cliente` (`Codigo`);

CREATE INDEX `ix_Cliente_Nombre` ON `Cliente` (`Nombre`);

CREATE INDEX `ix_Cliente_Telefonos` ON `Cliente` (`Telefonos`);

CREATE INDEX `ix_Cliente_Domicilio1` ON `Cliente` (`Domicilio1`);

CREATE INDEX `ix_Cliente_IDivisa` ON `Cliente` (`IDivisa`);

CREATE INDEX `ix_Cliente_Tipo` ON `Cliente` (`Tipo`);

CREATE INDEX `ix_Cliente_Uf_Sys_Baja` ON `Cliente` (`Uf_Sys_Baja`);

CREATE TABLE `Agente` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(10) NOT NULL,
  `Nombre` VARCHAR(100),
  `PComision` DOUBLE DEFAULT 0,
  `Telefono` VARCHAR(50),
  `eMail` VARCHAR(100),
  `Notas` LONGTEXT,
  `CodNomina` VARCHAR(30),
  `uf_Capitan` TINYINT(1) NOT NULL DEFAULT 0,
  `IDomicilio` INT,
  `UF_IUser` INT,
  CONSTRAINT `fk_Agente_IDomicilio` FOREIGN KEY (`IDomicilio`) REFERENCES `Domicilio` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Agente_UF_IUser` FOREIGN KEY (`UF_IUser`) REFERENCES `TUser` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Agente_Sys_GUID` ON `Agente` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Agente_Codigo` ON `Agente` (`Codigo`);

CREATE INDEX `ix_Agente_Nombre` ON `Agente` (`Nombre`);

CREATE INDEX `ix_Agente_Sys_Info` ON `Agente` (`Sys_Info`);

CREATE INDEX `ix_Agente_IDomicilio` ON `Agente` (`IDomicilio`);

CREATE INDEX `ix_Agente_UF_IUser` ON `Agente` (`UF_IUser`);

CREATE TABLE `Repartidor` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(10) NOT NULL,
  `Nombre` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Repartidor_Sys_GUID` ON `Repartidor` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Repartidor_Codigo` ON `Repartidor` (`Codigo`);

CREATE TABLE `TarjetaCredito` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Descripcion` VARCHAR(50) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_TarjetaCredito_Sys_GUID` ON `TarjetaCredito` (`Sys_GUID`);

CREATE TABLE `VentaPredeterminada` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Descripcion` VARCHAR(100),
  `ICliente` INT,
  CONSTRAINT `fk_VentaPredeterminada_ICliente` FOREIGN KEY (`ICliente`) REFERENCES `Cliente` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_VentaPredeterminada_Sys_GUID` ON `VentaPredeterminada` (`Sys_GUID`);

CREATE INDEX `ix_VentaPredeterminada_ICliente` ON `VentaPredeterminada` (`ICliente`);

CREATE TABLE `Categoria` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(30),
  `Descripcion` VARCHAR(100) NOT NULL,
  `Tipo` INT NOT NULL DEFAULT 1
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Categoria_Sys_GUID` ON `Categoria` (`Sys_GUID`);

CREATE INDEX `ix_Categoria_Tipo` ON `Categoria` (`Tipo`);

CREATE TABLE `Caja` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Descripcion` VARCHAR(100) NOT NULL,
  `CentroConsumo` INT,
  CONSTRAINT `fk_Caja_CentroConsumo` FOREIGN KEY (`CentroConsumo`) REFERENCES `CConsumo` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Caja_Sys_GUID` ON `Caja` (`Sys_GUID`);

CREATE INDEX `ix_Caja_CentroConsumo` ON `Caja` (`CentroConsumo`);

CREATE TABLE `Cajero` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Codigo` VARCHAR(10) NOT NULL,
  `Nombre` VARCHAR(100) NOT NULL,
  `ClaveHash` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Cajero_Sys_GUID` ON `Cajero` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_Cajero_Codigo` ON `Cajero` (`Codigo`);

CREATE TABLE `Corte` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FApertura` DATETIME,
  `FCierre` DATETIME,
  `Cerrado` TINYINT(1) NOT NULL DEFAULT 0,
  `ICajero` INT,
  `ICaja` INT,
  CONSTRAINT `fk_Corte_ICajero` FOREIGN KEY (`ICajero`) REFERENCES `Cajero` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Corte_ICaja` FOREIGN KEY (`ICaja`) REFERENCES `Caja` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Corte_Sys_GUID` ON `Corte` (`Sys_GUID`);

CREATE INDEX `ix_Corte_Cerrado` ON `Corte` (`Cerrado`);

CREATE INDEX `ix_Corte_ICajero` ON `Corte` (`ICajero`);

CREATE INDEX `ix_Corte_ICaja` ON `Corte` (`ICaja`);

CREATE TABLE `MovCaja` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `TipoDocumento` INT NOT NULL DEFAULT 0,
  `Fecha` DATETIME,
  `Hora` DATETIME,
  `Referencia` VARCHAR(50),
  `Notas` LONGTEXT,
  `IDivisa` INT,
  `TipoCambio` DECIMAL(19,4) NOT NULL DEFAULT 1,
  `ICategoria` INT,
  `ICorte` INT,
  `ICliente` INT,
  `Efectivo` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Tarjetas` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Vales` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Cheques` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Depositos` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Ingreso` TINYINT(1) NOT NULL DEFAULT 1,
  `Cancelado` TINYINT(1) NOT NULL DEFAULT 0,
  `Marca` VARCHAR(50),
  CONSTRAINT `fk_MovCaja_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_MovCaja_ICategoria` FOREIGN KEY (`ICategoria`) REFERENCES `Categoria` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_MovCaja_ICorte` FOREIGN KEY (`ICorte`) REFERENCES `Corte` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_MovCaja_ICliente` FOREIGN KEY (`ICliente`) REFERENCES `Cliente` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_MovCaja_Sys_GUID` ON `MovCaja` (`Sys_GUID`);

CREATE INDEX `ix_MovCaja_Fecha` ON `MovCaja` (`Fecha`);

CREATE INDEX `ix_MovCaja_Referencia` ON `MovCaja` (`Referencia`);

CREATE INDEX `ix_MovCaja_IDivisa` ON `MovCaja` (`IDivisa`);

CREATE INDEX `ix_MovCaja_ICategoria` ON `MovCaja` (`ICategoria`);

CREATE INDEX `ix_MovCaja_ICorte` ON `MovCaja` (`ICorte`);

CREATE INDEX `ix_MovCaja_ICliente` ON `MovCaja` (`ICliente`);

CREATE TABLE `DetalleTarjetas` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_MovCaja_Tarjetas` INT NOT NULL,
  `IDivisa` INT,
  `ITarjeta` INT,
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Referencia` VARCHAR(30),
  CONSTRAINT `fk_DetalleTarjetas_FK_MovCaja_Tarjetas` FOREIGN KEY (`FK_MovCaja_Tarjetas`) REFERENCES `MovCaja` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DetalleTarjetas_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DetalleTarjetas_ITarjeta` FOREIGN KEY (`ITarjeta`) REFERENCES `TarjetaCredito` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DetalleTarjetas_Sys_GUID` ON `DetalleTarjetas` (`Sys_GUID`);

CREATE INDEX `ix_DetalleTarjetas_FK_MovCaja_Tarjetas` ON `DetalleTarjetas` (`FK_MovCaja_Tarjetas`);

CREATE INDEX `ix_DetalleTarjetas_IDivisa` ON `DetalleTarjetas` (`IDivisa`);

CREATE INDEX `ix_DetalleTarjetas_ITarjeta` ON `DetalleTarjetas` (`ITarjeta`);

CREATE TABLE `DetalleOtrasFormas` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_MovCaja_OtrasFormas` INT NOT NULL,
  `Fecha` DATETIME,
  `IDivisa` INT,
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Texto1` VARCHAR(50),
  `Texto2` VARCHAR(50),
  CONSTRAINT `fk_DetalleOtrasFormas_FK_MovCaja_OtrasFormas` FOREIGN KEY (`FK_MovCaja_OtrasFormas`) REFERENCES `MovCaja` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DetalleOtrasFormas_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DetalleOtrasFormas_Sys_GUID` ON `DetalleOtrasFormas` (`Sys_GUID`);

CREATE INDEX `ix_DetalleOtrasFormas_FK_MovCaja_OtrasFormas` ON `DetalleOtrasFormas` (`FK_MovCaja_OtrasFormas`);

CREATE INDEX `ix_DetalleOtrasFormas_IDivisa` ON `DetalleOtrasFormas` (`IDivisa`);

CREATE TABLE `BlockDocumentos` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Serie` VARCHAR(20),
  `Descripcion` VARCHAR(100),
  `Documento` INT NOT NULL,
  `Activo` TINYINT(1) NOT NULL DEFAULT 1,
  `fiscal` TINYINT(1) NOT NULL DEFAULT 0,
  `FolioActual` INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_BlockDocumentos_Sys_GUID` ON `BlockDocumentos` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_BlockDocumentos_Documento_Serie` ON `BlockDocumentos` (`Documento`, `Serie`);

CREATE TABLE `FoliosDocumentos` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Block` INT NOT NULL,
  `Folio` INT NOT NULL,
  CONSTRAINT `fk_FoliosDocumentos_Block` FOREIGN KEY (`Block`) REFERENCES `BlockDocumentos` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_FoliosDocumentos_Sys_GUID` ON `FoliosDocumentos` (`Sys_GUID`);

CREATE INDEX `ix_FoliosDocumentos_Block` ON `FoliosDocumentos` (`Block`);

CREATE UNIQUE INDEX `ux_FoliosDocumentos_Block_Folio` ON `FoliosDocumentos` (`Block`, `Folio`);

CREATE TABLE `Venta` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Documento` INT NOT NULL,
  `Fecha` DATETIME,
  `Referencia` VARCHAR(50),
  `IFolio` INT,
  `ICliente` INT,
  `IAgente` INT,
  `ICConsumo` INT,
  `ICaja` INT,
  `ICorte` INT,
  `IMovCaja` INT,
  `IRepartidor` INT,
  `IDivisa` INT,
  `TipoCambio` DECIMAL(19,4) NOT NULL DEFAULT 1,
  `AplicadoA` INT,
  `tlvnMesa` VARCHAR(100) DEFAULT '',
  `TlvnPersonas` SMALLINT DEFAULT 0,
  `TlvnNota` VARCHAR(255),
  `Notas` LONGTEXT,
  `Subtotal` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Descuento1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Descuento2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto3` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto4` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ImporteAdicional` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `StatusAdministrativo` INT NOT NULL DEFAULT 0,
  `StatusFinanciero` INT NOT NULL DEFAULT 0,
  `StatusFacturacion` INT NOT NULL DEFAULT 0,
  `StatusEntrega` INT NOT NULL DEFAULT 0,
  `FormaPago` INT NOT NULL DEFAULT 1,
  `uf_FechaCFD` VARCHAR(30),
  CONSTRAINT `fk_Venta_IFolio` FOREIGN KEY (`IFolio`) REFERENCES `FoliosDocumentos` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_ICliente` FOREIGN KEY (`ICliente`) REFERENCES `Cliente` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_IAgente` FOREIGN KEY (`IAgente`) REFERENCES `Agente` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_ICConsumo` FOREIGN KEY (`ICConsumo`) REFERENCES `CConsumo` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_ICaja` FOREIGN KEY (`ICaja`) REFERENCES `Caja` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_ICorte` FOREIGN KEY (`ICorte`) REFERENCES `Corte` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_IMovCaja` FOREIGN KEY (`IMovCaja`) REFERENCES `MovCaja` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_IRepartidor` FOREIGN KEY (`IRepartidor`) REFERENCES `Repartidor` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Venta_AplicadoA` FOREIGN KEY (`AplicadoA`) REFERENCES `Venta` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Venta_Sys_GUID` ON `Venta` (`Sys_GUID`);

CREATE INDEX `ix_Venta_Fecha` ON `Venta` (`Fecha`);

CREATE INDEX `ix_Venta_Referencia` ON `Venta` (`Referencia`);

CREATE INDEX `ix_Venta_IFolio` ON `Venta` (`IFolio`);

CREATE INDEX `ix_Venta_ICliente` ON `Venta` (`ICliente`);

CREATE INDEX `ix_Venta_IAgente` ON `Venta` (`IAgente`);

CREATE INDEX `ix_Venta_ICConsumo` ON `Venta` (`ICConsumo`);

CREATE INDEX `ix_Venta_ICaja` ON `Venta` (`ICaja`);

CREATE INDEX `ix_Venta_ICorte` ON `Venta` (`ICorte`);

CREATE INDEX `ix_Venta_IMovCaja` ON `Venta` (`IMovCaja`);

CREATE INDEX `ix_Venta_IRepartidor` ON `Venta` (`IRepartidor`);

CREATE INDEX `ix_Venta_IDivisa` ON `Venta` (`IDivisa`);

CREATE INDEX `ix_Venta_AplicadoA` ON `Venta` (`AplicadoA`);

CREATE INDEX `ix_Venta_tlvnMesa` ON `Venta` (`tlvnMesa`);

CREATE INDEX `ix_Venta_Documento_StatusAdministrativo` ON `Venta` (`Documento`, `StatusAdministrativo`);

CREATE INDEX `ix_Venta_StatusAdministrativo_tlvnMesa` ON `Venta` (`StatusAdministrativo`, `tlvnMesa`);

CREATE INDEX `ix_Venta_ICConsumo_StatusAdministrativo` ON `Venta` (`ICConsumo`, `StatusAdministrativo`);

CREATE INDEX `ix_Venta_tlvnMesa_StatusAdministrativo` ON `Venta` (`tlvnMesa`, `StatusAdministrativo`);

CREATE TABLE `DVenta` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_Venta_Detalle` INT NOT NULL,
  `IProducto` INT,
  `Cantidad` DOUBLE NOT NULL DEFAULT 0,
  `Precio` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Descuento1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Descuento2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto3` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Impuesto4` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Notas` LONGTEXT,
  `Documento` INT,
  `XSalir` DOUBLE,
  `XFacturar` DOUBLE,
  `Status` INT NOT NULL DEFAULT 0,
  `Unidad` VARCHAR(25),
  `Factor` DOUBLE DEFAULT 1,
  `IAlmacen` INT,
  `ICConsumo` INT,
  `Devolvible` DOUBLE,
  `IDVenta` INT,
  CONSTRAINT `fk_DVenta_FK_Venta_Detalle` FOREIGN KEY (`FK_Venta_Detalle`) REFERENCES `Venta` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DVenta_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DVenta_Documento` FOREIGN KEY (`Documento`) REFERENCES `Venta` (`Sys_PK`) ON DELETE SET NULL,
  CONSTRAINT `fk_DVenta_IAlmacen` FOREIGN KEY (`IAlmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DVenta_ICConsumo` FOREIGN KEY (`ICConsumo`) REFERENCES `CConsumo` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DVenta_IDVenta` FOREIGN KEY (`IDVenta`) REFERENCES `DVenta` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DVenta_Sys_GUID` ON `DVenta` (`Sys_GUID`);

CREATE INDEX `ix_DVenta_FK_Venta_Detalle` ON `DVenta` (`FK_Venta_Detalle`);

CREATE INDEX `ix_DVenta_IProducto` ON `DVenta` (`IProducto`);

CREATE INDEX `ix_DVenta_Documento` ON `DVenta` (`Documento`);

CREATE INDEX `ix_DVenta_IAlmacen` ON `DVenta` (`IAlmacen`);

CREATE INDEX `ix_DVenta_ICConsumo` ON `DVenta` (`ICConsumo`);

CREATE INDEX `ix_DVenta_IDVenta` ON `DVenta` (`IDVenta`);

CREATE TABLE `Orden` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IVenta` INT,
  `IAgente` INT,
  `ICProduccion` INT,
  `ICConsumo` INT,
  `IDivisa` INT,
  `TipoCambio` DECIMAL(19,4) NOT NULL DEFAULT 1,
  `Notas` LONGTEXT,
  `Referencia` VARCHAR(32),
  `Status` INT NOT NULL DEFAULT 0,
  `FechaPedido` DATETIME,
  `FechaInicio` DATETIME,
  `FechaTermino` DATETIME,
  `HoraPedido` DATETIME,
  `HoraInicio` DATETIME,
  `HoraTermino` DATETIME,
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `D1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `D2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `TiempoServicio` INT DEFAULT 0,
  `cDirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cIndirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cManoObra` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cMaquinaria` DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT `fk_Orden_IVenta` FOREIGN KEY (`IVenta`) REFERENCES `Venta` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_Orden_IAgente` FOREIGN KEY (`IAgente`) REFERENCES `Agente` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Orden_ICProduccion` FOREIGN KEY (`ICProduccion`) REFERENCES `CProduccion` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Orden_ICConsumo` FOREIGN KEY (`ICConsumo`) REFERENCES `CConsumo` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Orden_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Orden_Sys_GUID` ON `Orden` (`Sys_GUID`);

CREATE INDEX `ix_Orden_IVenta` ON `Orden` (`IVenta`);

CREATE INDEX `ix_Orden_IAgente` ON `Orden` (`IAgente`);

CREATE INDEX `ix_Orden_ICProduccion` ON `Orden` (`ICProduccion`);

CREATE INDEX `ix_Orden_ICConsumo` ON `Orden` (`ICConsumo`);

CREATE INDEX `ix_Orden_IDivisa` ON `Orden` (`IDivisa`);

CREATE INDEX `ix_Orden_Referencia` ON `Orden` (`Referencia`);

CREATE INDEX `ix_Orden_Status` ON `Orden` (`Status`);

CREATE TABLE `DOrden` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_Orden_Detalle` INT NOT NULL,
  `IProducto` INT,
  `Cantidad` DOUBLE NOT NULL DEFAULT 0,
  `Precio` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `D1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `D2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Especificaciones` LONGTEXT,
  `TiempoServicio` INT DEFAULT 0,
  `IDivisa` INT,
  `TipoCambio` DECIMAL(19,4) NOT NULL DEFAULT 1,
  `cDirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cIndirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cManoObra` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cMaquinaria` DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT `fk_DOrden_FK_Orden_Detalle` FOREIGN KEY (`FK_Orden_Detalle`) REFERENCES `Orden` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DOrden_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DOrden_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DOrden_Sys_GUID` ON `DOrden` (`Sys_GUID`);

CREATE INDEX `ix_DOrden_FK_Orden_Detalle` ON `DOrden` (`FK_Orden_Detalle`);

CREATE INDEX `ix_DOrden_IProducto` ON `DOrden` (`IProducto`);

CREATE INDEX `ix_DOrden_IDivisa` ON `DOrden` (`IDivisa`);

CREATE TABLE `DAdicionales` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_DOrden_Adicionales` INT NOT NULL,
  `IProducto` INT,
  `Cantidad` DOUBLE NOT NULL DEFAULT 0,
  `Precio` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Notas` VARCHAR(255),
  `cDirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cIndirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cManoObra` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cMaquinaria` DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT `fk_DAdicionales_FK_DOrden_Adicionales` FOREIGN KEY (`FK_DOrden_Adicionales`) REFERENCES `DOrden` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DAdicionales_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DAdicionales_Sys_GUID` ON `DAdicionales` (`Sys_GUID`);

CREATE INDEX `ix_DAdicionales_FK_DOrden_Adicionales` ON `DAdicionales` (`FK_DOrden_Adicionales`);

CREATE INDEX `ix_DAdicionales_IProducto` ON `DAdicionales` (`IProducto`);

CREATE TABLE `DAdic2` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_DAdicionales_IAdicionales` INT NOT NULL,
  `IProducto` INT,
  `Cantidad` DOUBLE NOT NULL DEFAULT 0,
  `Precio` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Notas` VARCHAR(255),
  `cDirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cIndirecto` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cManoObra` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cMaquinaria` DECIMAL(19,4) NOT NULL DEFAULT 0,
  CONSTRAINT `fk_DAdic2_FK_DAdicionales_IAdicionales` FOREIGN KEY (`FK_DAdicionales_IAdicionales`) REFERENCES `DAdicionales` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DAdic2_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DAdic2_Sys_GUID` ON `DAdic2` (`Sys_GUID`);

CREATE INDEX `ix_DAdic2_FK_DAdicionales_IAdicionales` ON `DAdic2` (`FK_DAdicionales_IAdicionales`);

CREATE INDEX `ix_DAdic2_IProducto` ON `DAdic2` (`IProducto`);

CREATE TABLE `DCantidades` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_DOrden_CantidadesVariadas` INT NOT NULL,
  `IProducto` INT,
  `Cantidad` INT NOT NULL DEFAULT 0,
  CONSTRAINT `fk_DCantidades_FK_DOrden_CantidadesVariadas` FOREIGN KEY (`FK_DOrden_CantidadesVariadas`) REFERENCES `DOrden` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DCantidades_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DCantidades_Sys_GUID` ON `DCantidades` (`Sys_GUID`);

CREATE INDEX `ix_DCantidades_FK_DOrden_CantidadesVariadas` ON `DCantidades` (`FK_DOrden_CantidadesVariadas`);

CREATE INDEX `ix_DCantidades_IProducto` ON `DCantidades` (`IProducto`);

CREATE TABLE `ut_TvCancel` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IVenta` INT,
  `IOrden` INT NOT NULL DEFAULT 0,
  `Fecha` INT,
  `Hora` INT,
  `Usuario` VARCHAR(100),
  `Notas` LONGTEXT,
  `Detalle` LONGTEXT,
  CONSTRAINT `fk_ut_TvCancel_IVenta` FOREIGN KEY (`IVenta`) REFERENCES `Venta` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_ut_TvCancel_Sys_GUID` ON `ut_TvCancel` (`Sys_GUID`);

CREATE INDEX `ix_ut_TvCancel_IVenta` ON `ut_TvCancel` (`IVenta`);

CREATE INDEX `ix_ut_TvCancel_IOrden` ON `ut_TvCancel` (`IOrden`);

CREATE INDEX `ix_ut_TvCancel_Fecha` ON `ut_TvCancel` (`Fecha`);

CREATE TABLE `ut_NotasLibres` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME NOT NULL,
  `PKUsuario` INT NOT NULL,
  `PKMesero` INT,
  `PKCuenta` INT,
  `PKCProd` INT NOT NULL,
  `Notas` LONGTEXT NOT NULL,
  CONSTRAINT `fk_ut_NotasLibres_PKMesero` FOREIGN KEY (`PKMesero`) REFERENCES `Agente` (`Sys_PK`) ON DELETE SET NULL,
  CONSTRAINT `fk_ut_NotasLibres_PKCuenta` FOREIGN KEY (`PKCuenta`) REFERENCES `Venta` (`Sys_PK`) ON DELETE SET NULL,
  CONSTRAINT `fk_ut_NotasLibres_PKCProd` FOREIGN KEY (`PKCProd`) REFERENCES `CProduccion` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE INDEX `ix_ut_NotasLibres_PKMesero` ON `ut_NotasLibres` (`PKMesero`);

CREATE INDEX `ix_ut_NotasLibres_PKCuenta` ON `ut_NotasLibres` (`PKCuenta`);

CREATE INDEX `ix_ut_NotasLibres_PKCProd` ON `ut_NotasLibres` (`PKCProd`);

CREATE TABLE `Promocion` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Descripcion` VARCHAR(100) NOT NULL,
  `Activa` TINYINT(1) NOT NULL DEFAULT 1,
  `FechaInicio` DATETIME,
  `FechaFin` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Promocion_Sys_GUID` ON `Promocion` (`Sys_GUID`);

CREATE INDEX `ix_Promocion_Activa` ON `Promocion` (`Activa`);

CREATE TABLE `Cardex` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `ICategoria` INT,
  `Descripcion` VARCHAR(255),
  `Fecha` DATETIME,
  `IOrden` INT,
  `IVenta` INT,
  CONSTRAINT `fk_Cardex_ICategoria` FOREIGN KEY (`ICategoria`) REFERENCES `Categoria` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_Cardex_IOrden` FOREIGN KEY (`IOrden`) REFERENCES `Orden` (`Sys_PK`) ON DELETE SET NULL,
  CONSTRAINT `fk_Cardex_IVenta` FOREIGN KEY (`IVenta`) REFERENCES `Venta` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_Cardex_Sys_GUID` ON `Cardex` (`Sys_GUID`);

CREATE INDEX `ix_Cardex_ICategoria` ON `Cardex` (`ICategoria`);

CREATE INDEX `ix_Cardex_Fecha` ON `Cardex` (`Fecha`);

CREATE INDEX `ix_Cardex_IOrden` ON `Cardex` (`IOrden`);

CREATE INDEX `ix_Cardex_IVenta` ON `Cardex` (`IVenta`);

CREATE TABLE `DCardex` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_Cardex_Movimientos` INT NOT NULL,
  `IProducto` INT,
  `IAlmacen` INT,
  `Entrada` DOUBLE,
  `Salida` DOUBLE,
  `Cargos` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Abonos` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Texto1` VARCHAR(50),
  `Texto2` VARCHAR(50),
  `IDVenta` INT,
  CONSTRAINT `fk_DCardex_FK_Cardex_Movimientos` FOREIGN KEY (`FK_Cardex_Movimientos`) REFERENCES `Cardex` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_DCardex_IProducto` FOREIGN KEY (`IProducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DCardex_IAlmacen` FOREIGN KEY (`IAlmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DCardex_IDVenta` FOREIGN KEY (`IDVenta`) REFERENCES `DVenta` (`Sys_PK`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DCardex_Sys_GUID` ON `DCardex` (`Sys_GUID`);

CREATE INDEX `ix_DCardex_FK_Cardex_Movimientos` ON `DCardex` (`FK_Cardex_Movimientos`);

CREATE INDEX `ix_DCardex_IProducto` ON `DCardex` (`IProducto`);

CREATE INDEX `ix_DCardex_IAlmacen` ON `DCardex` (`IAlmacen`);

CREATE INDEX `ix_DCardex_Texto1` ON `DCardex` (`Texto1`);

CREATE INDEX `ix_DCardex_IDVenta` ON `DCardex` (`IDVenta`);

CREATE TABLE `DCxC` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `ICliente` INT,
  `TipoDocumento` INT NOT NULL DEFAULT 0,
  `Fecha` DATETIME,
  `Vencimiento` DATETIME,
  `Referencia` VARCHAR(50),
  `Concepto` VARCHAR(255),
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Saldo` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `IDivisa` INT,
  `TipoCambio` DECIMAL(19,4) NOT NULL DEFAULT 1,
  `IFolio` INT,
  `IVenta` INT,
  `Status` INT NOT NULL DEFAULT 0,
  CONSTRAINT `fk_DCxC_ICliente` FOREIGN KEY (`ICliente`) REFERENCES `Cliente` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DCxC_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DCxC_IFolio` FOREIGN KEY (`IFolio`) REFERENCES `FoliosDocumentos` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DCxC_IVenta` FOREIGN KEY (`IVenta`) REFERENCES `Venta` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DCxC_Sys_GUID` ON `DCxC` (`Sys_GUID`);

CREATE INDEX `ix_DCxC_ICliente` ON `DCxC` (`ICliente`);

CREATE INDEX `ix_DCxC_Referencia` ON `DCxC` (`Referencia`);

CREATE INDEX `ix_DCxC_IDivisa` ON `DCxC` (`IDivisa`);

CREATE INDEX `ix_DCxC_IFolio` ON `DCxC` (`IFolio`);

CREATE INDEX `ix_DCxC_IVenta` ON `DCxC` (`IVenta`);

CREATE TABLE `AplCxC` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_DCxC_Aplicaciones` INT NOT NULL,
  `Fecha` DATETIME,
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Referencia` VARCHAR(50),
  `IMovCaja` INT,
  `IVenta` INT,
  CONSTRAINT `fk_AplCxC_FK_DCxC_Aplicaciones` FOREIGN KEY (`FK_DCxC_Aplicaciones`) REFERENCES `DCxC` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_AplCxC_IMovCaja` FOREIGN KEY (`IMovCaja`) REFERENCES `MovCaja` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_AplCxC_IVenta` FOREIGN KEY (`IVenta`) REFERENCES `Venta` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_AplCxC_Sys_GUID` ON `AplCxC` (`Sys_GUID`);

CREATE INDEX `ix_AplCxC_FK_DCxC_Aplicaciones` ON `AplCxC` (`FK_DCxC_Aplicaciones`);

CREATE INDEX `ix_AplCxC_IMovCaja` ON `AplCxC` (`IMovCaja`);

CREATE INDEX `ix_AplCxC_IVenta` ON `AplCxC` (`IVenta`);

CREATE TABLE `DCxP` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IProveedor` INT,
  `TipoDocumento` INT NOT NULL DEFAULT 0,
  `Fecha` DATETIME,
  `Vencimiento` DATETIME,
  `Referencia` VARCHAR(50),
  `Concepto` VARCHAR(255),
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Saldo` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `IDivisa` INT,
  `TipoCambio` DECIMAL(19,4) NOT NULL DEFAULT 1,
  `Status` INT NOT NULL DEFAULT 0,
  CONSTRAINT `fk_DCxP_IProveedor` FOREIGN KEY (`IProveedor`) REFERENCES `Proveedor` (`Sys_PK`) ON DELETE RESTRICT,
  CONSTRAINT `fk_DCxP_IDivisa` FOREIGN KEY (`IDivisa`) REFERENCES `Divisa` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_DCxP_Sys_GUID` ON `DCxP` (`Sys_GUID`);

CREATE INDEX `ix_DCxP_IProveedor` ON `DCxP` (`IProveedor`);

CREATE INDEX `ix_DCxP_Referencia` ON `DCxP` (`Referencia`);

CREATE INDEX `ix_DCxP_IDivisa` ON `DCxP` (`IDivisa`);

CREATE TABLE `AplDCxP` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `FK_DCxP_Aplicaciones` INT NOT NULL,
  `Fecha` DATETIME,
  `Importe` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Referencia` VARCHAR(50),
  `IMovCaja` INT,
  CONSTRAINT `fk_AplDCxP_FK_DCxP_Aplicaciones` FOREIGN KEY (`FK_DCxP_Aplicaciones`) REFERENCES `DCxP` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_AplDCxP_IMovCaja` FOREIGN KEY (`IMovCaja`) REFERENCES `MovCaja` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_AplDCxP_Sys_GUID` ON `AplDCxP` (`Sys_GUID`);

CREATE INDEX `ix_AplDCxP_FK_DCxP_Aplicaciones` ON `AplDCxP` (`FK_DCxP_Aplicaciones`);

CREATE INDEX `ix_AplDCxP_IMovCaja` ON `AplDCxP` (`IMovCaja`);

CREATE TABLE `AutoCodigo` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Entidad` VARCHAR(50) NOT NULL,
  `Prefijo` VARCHAR(30) NOT NULL DEFAULT '',
  `Siguiente` INT NOT NULL DEFAULT 1
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_AutoCodigo_Sys_GUID` ON `AutoCodigo` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_AutoCodigo_Entidad_Prefijo` ON `AutoCodigo` (`Entidad`, `Prefijo`);

CREATE TABLE `utdbaccessinfo` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `server` VARCHAR(100),
  `userid` VARCHAR(50),
  `pwd` VARCHAR(255),
  `db` VARCHAR(100),
  `notas` VARCHAR(255),
  `id` VARCHAR(50),
  `authmode` INT,
  `persistsecurity` TINYINT(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_utdbaccessinfo_Sys_GUID` ON `utdbaccessinfo` (`Sys_GUID`);

CREATE INDEX `ix_utdbaccessinfo_id` ON `utdbaccessinfo` (`id`);

CREATE TABLE `ut_CFDInfo` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `uf_noCertificado` VARCHAR(30),
  `uf_Certificado` LONGTEXT,
  `uf_LlavePrivada` LONGTEXT,
  `uf_PFX` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_ut_CFDInfo_Sys_GUID` ON `ut_CFDInfo` (`Sys_GUID`);

CREATE TABLE `ut_UbicacionConfiable` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Carpeta` VARCHAR(255) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_ut_UbicacionConfiable_Sys_GUID` ON `ut_UbicacionConfiable` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_ut_UbicacionConfiable_Carpeta` ON `ut_UbicacionConfiable` (`Carpeta`);

CREATE TABLE `ut_FirmaArchivo` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `Archivo` VARCHAR(255) NOT NULL,
  `Firma` VARCHAR(255) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_ut_FirmaArchivo_Sys_GUID` ON `ut_FirmaArchivo` (`Sys_GUID`);

CREATE UNIQUE INDEX `ux_ut_FirmaArchivo_Archivo` ON `ut_FirmaArchivo` (`Archivo`);

CREATE TABLE `tlvnZona` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `ID` VARCHAR(5) NOT NULL,
  `Color` INT DEFAULT 0,
  `Fumar` TINYINT(1) DEFAULT 0,
  `Notas` VARCHAR(4096),
  `Mesero` VARCHAR(32),
  `Archivo` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_tlvnZona_Sys_GUID` ON `tlvnZona` (`Sys_GUID`);

CREATE INDEX `ix_tlvnZona_ID` ON `tlvnZona` (`ID`);

CREATE TABLE `tlvnMesa` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `IZona` INT NOT NULL,
  `ID` VARCHAR(10) NOT NULL,
  `Bandera` INT DEFAULT 0,
  `Personas` INT DEFAULT 0,
  `X` INT DEFAULT 0,
  `Y` INT DEFAULT 0,
  `H` INT DEFAULT 0,
  `W` INT DEFAULT 0,
  `Mesero` VARCHAR(32),
  `Notas` VARCHAR(4096),
  CONSTRAINT `fk_tlvnMesa_IZona` FOREIGN KEY (`IZona`) REFERENCES `tlvnZona` (`Sys_PK`) ON DELETE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_tlvnMesa_Sys_GUID` ON `tlvnMesa` (`Sys_GUID`);

CREATE INDEX `ix_tlvnMesa_IZona` ON `tlvnMesa` (`IZona`);

CREATE INDEX `ix_tlvnMesa_ID` ON `tlvnMesa` (`ID`);

CREATE TABLE `ut_cc_linea` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `uf_icc` INT NOT NULL,
  `uf_ilinea` INT NOT NULL,
  CONSTRAINT `fk_ut_cc_linea_uf_icc` FOREIGN KEY (`uf_icc`) REFERENCES `CConsumo` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_ut_cc_linea_uf_ilinea` FOREIGN KEY (`uf_ilinea`) REFERENCES `Linea` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE INDEX `ix_ut_cc_linea_uf_icc` ON `ut_cc_linea` (`uf_icc`);

CREATE INDEX `ix_ut_cc_linea_uf_ilinea` ON `ut_cc_linea` (`uf_ilinea`);

CREATE UNIQUE INDEX `ux_ut_cc_linea_uf_icc_uf_ilinea` ON `ut_cc_linea` (`uf_icc`, `uf_ilinea`);

CREATE TABLE `tlvnBarra` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Nombre` VARCHAR(100) NOT NULL,
  `Tipo` INT NOT NULL DEFAULT 0,
  `Opciones` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tlvnAsignBarra` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `IBarra` INT NOT NULL,
  `Tipo` INT NOT NULL DEFAULT 0,
  `FK` INT NOT NULL,
  `Auto` INT NOT NULL DEFAULT 0,
  CONSTRAINT `fk_tlvnAsignBarra_IBarra` FOREIGN KEY (`IBarra`) REFERENCES `tlvnBarra` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE INDEX `ix_tlvnAsignBarra_IBarra` ON `tlvnAsignBarra` (`IBarra`);

CREATE INDEX `ix_tlvnAsignBarra_Tipo_FK` ON `tlvnAsignBarra` (`Tipo`, `FK`);

CREATE TABLE `ut_registroproduccion` (
  `Sys_PK` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Sys_TimeStamp` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_GUID` VARCHAR(32),
  `Sys_DTCreated` DATETIME DEFAULT CURRENT_TIMESTAMP,
  `Sys_User` VARCHAR(5),
  `Sys_LastUser` VARCHAR(5),
  `Sys_Exported` TINYINT(1) DEFAULT 0,
  `Sys_DTExported` DATETIME,
  `Sys_Info` VARCHAR(32),
  `fecha_hora` DATETIME,
  `existencia_almacen` DOUBLE NOT NULL DEFAULT 0,
  `cantidad_requerida` DOUBLE NOT NULL DEFAULT 0,
  `fk_iproducto` INT,
  `fk_ialmacen` INT,
  CONSTRAINT `fk_ut_registroproduccion_fk_iproducto` FOREIGN KEY (`fk_iproducto`) REFERENCES `Producto` (`Sys_PK`) ON DELETE CASCADE,
  CONSTRAINT `fk_ut_registroproduccion_fk_ialmacen` FOREIGN KEY (`fk_ialmacen`) REFERENCES `Almacen` (`Sys_PK`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE UNIQUE INDEX `ux_ut_registroproduccion_Sys_GUID` ON `ut_registroproduccion` (`Sys_GUID`);

CREATE INDEX `ix_ut_registroproduccion_fecha_hora` ON `ut_registroproduccion` (`fecha_hora`);

CREATE INDEX `ix_ut_registroproduccion_fk_iproducto` ON `ut_registroproduccion` (`fk_iproducto`);

CREATE INDEX `ix_ut_registroproduccion_fk_ialmacen` ON `ut_registroproduccion` (`fk_ialmacen`);

CREATE VIEW `qVentasServicioDomicilio` AS SELECT Venta.Sys_PK, Venta.Sys_DTCreated, Venta.Fecha, Venta.Referencia, Venta.ICliente, Cliente.Nombre AS NombreCliente, COALESCE(NULLIF(Cliente.Telefonos, ''), Domicilio.Telefonos) AS Telefonos, Domicilio.Direccion, Domicilio.Colonia, Ciudad.Nombre AS Poblacion, EdoProv.Nombre AS NombreEstado, Pais.Nombre AS NombrePais, (COALESCE(Venta.Subtotal, 0) - COALESCE(Venta.Descuento1, 0) - COALESCE(Venta.Descuento2, 0) + COALESCE(Venta.Impuesto1, 0) + COALESCE(Venta.Impuesto2, 0) + COALESCE(Venta.Impuesto3, 0) + COALESCE(Venta.Impuesto4, 0)) AS Total, Venta.IRepartidor, Venta.StatusAdministrativo, Venta.StatusFinanciero, Venta.TlvnNota AS tlvnNota FROM Venta LEFT JOIN Cliente ON Venta.ICliente = Cliente.Sys_PK LEFT JOIN Domicilio ON Cliente.Domicilio1 = Domicilio.Sys_PK LEFT JOIN Ciudad ON Domicilio.ICiudad = Ciudad.Sys_PK LEFT JOIN EdoProv ON Ciudad.Estado = EdoProv.Sys_PK LEFT JOIN Pais ON EdoProv.IPais = Pais.Sys_PK WHERE Venta.Documento = 6 AND COALESCE(Venta.tlvnMesa, '') = '' AND (Venta.StatusAdministrativo IN (4, 5) OR (Venta.StatusAdministrativo = 3 AND (Venta.IRepartidor IS NOT NULL OR COALESCE(Venta.TlvnNota, '') <> '')));

CREATE VIEW `qVentasServicioMesa` AS SELECT Sys_PK, IAgente, tlvnMesa, TlvnPersonas, TlvnNota, (COALESCE(Subtotal, 0) - COALESCE(Descuento1, 0) - COALESCE(Descuento2, 0) + COALESCE(Impuesto1, 0) + COALESCE(Impuesto2, 0) + COALESCE(Impuesto3, 0) + COALESCE(Impuesto4, 0)) AS Total, StatusAdministrativo, Referencia, ICliente, ICConsumo, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, Notas FROM Venta WHERE StatusAdministrativo IN (1, 2) AND COALESCE(tlvnMesa, '') <> '';

CREATE VIEW `V_Divisas` AS SELECT Sys_PK, Codigo, Descripcion FROM Divisa;

CREATE VIEW `V_Marcas` AS SELECT Sys_PK, Codigo, Descripcion FROM Marca;

CREATE VIEW `V_Departamentos` AS SELECT Sys_PK, Codigo, Descripcion FROM Departamento;

CREATE VIEW `V_CfgImpuestos` AS SELECT Sys_PK, Nombre FROM cfgImpuesto;

CREATE VIEW `V_Proveedores` AS SELECT Sys_PK, Codigo, Nombre FROM Proveedor;

CREATE VIEW `V_Agentes` AS SELECT Sys_PK, Codigo, Nombre, Telefono, eMail, uf_Capitan FROM Agente;

CREATE VIEW `qryExistenciasByAlmacen` AS SELECT e.FK_Producto_IExistencias AS PKProducto, a.Descripcion AS Almacen, p.Unidad AS Unidad, e.Existencia AS Existencia FROM Existencias e INNER JOIN Almacen a ON a.Sys_PK = e.IAlmacen INNER JOIN Producto p ON p.Sys_PK = e.FK_Producto_IExistencias;

CREATE VIEW `Ejecutivo` AS SELECT Sys_PK, COALESCE(NULLIF(Sys_Info, ''), Sys_GUID) AS Sys_GUID_Agente, Nombre FROM Agente;

CREATE VIEW `qProdTlvn` AS SELECT p.Sys_PK AS Sys_PK, p.Descripcion AS Descripcion, p.Precio1 AS Precio1, p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4, p.Precio5 AS Precio5, p.Color AS Color, p.PathImg1 AS Data1, p.TieneImagenes AS VincularData, p.IClase AS IClase, p.ITipo AS ITipo, p.ILinea AS ILinea, p.IDivisa AS IDivisa, d.TCambio AS TipoCambio, i.I1Venta AS Impuesto1, i.I2Venta AS Impuesto2, i.I3Venta AS Impuesto3, i.I4Venta AS Impuesto4, i.Nombre AS NombreImpuesto, CASE WHEN EXISTS (SELECT 1 FROM IVariable v WHERE v.FK_Producto_IVariables = p.Sys_PK) THEN 1 ELSE 0 END AS Variables, p.lim2 AS lim2, p.lim3 AS lim3, p.lim4 AS lim4, p.lim5 AS lim5, p.flagLimites AS flagLimites, p.Unidad AS Unidad, p.FactorB AS FactorB, i.I1Venta AS I1Venta, i.I2Venta AS I2Venta, i.I3Venta AS I3Venta, i.I4Venta AS I4Venta, i.Nombre AS Nombre FROM Producto p LEFT JOIN Divisa d ON d.Sys_PK = p.IDivisa LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos WHERE p.IClase >= 2 AND p.IClase <= 4;

CREATE VIEW `qProdTlvnXCProd` AS SELECT q.*, cp.ICentrosProduccion AS ICentrosProduccion FROM qProdTlvn q INNER JOIN CProduccion_Producto_ cp ON cp.IProductos = q.Sys_PK;

CREATE VIEW `qLineasXCProd` AS SELECT DISTINCT l.Sys_PK AS Sys_PK, l.Descripcion AS Descripcion, l.Color AS Color, l.Visible AS Visible, l.Codigo AS Codigo, q.ICentrosProduccion AS ICProduccion FROM Linea l INNER JOIN qProdTlvnXCProd q ON q.ILinea = l.Sys_PK;

CREATE VIEW `qProdCPCC` AS SELECT cc.IConsumo AS IConsumo, cp.IProductos AS IProductos, cp.ICentrosProduccion AS ICentrosProduccion FROM CConsumo_CProduccion_ cc INNER JOIN CProduccion_Producto_ cp ON cp.ICentrosProduccion = cc.ICProduccion;

CREATE VIEW `qBarrasTlvn` AS SELECT b.Sys_PK AS Sys_PK, b.Nombre AS Nombre, b.Tipo AS Tipo, b.Opciones AS Opciones, a.Tipo AS AsignadoA, a.FK AS PKAsignadoA, a.Auto AS Auto, a.Sys_PK AS IAsignacion FROM tlvnAsignBarra a INNER JOIN tlvnBarra b ON b.Sys_PK = a.IBarra;

CREATE VIEW `qProdTlvn2` AS SELECT p.Sys_PK AS Sys_PK, p.Descripcion AS Descripcion, p.Codigo AS Codigo, p.Precio1 AS Precio1, p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4, p.Precio5 AS Precio5, p.Color AS Color, p.IClase AS IClase, p.ITipo AS ITipo, p.ILinea AS ILinea, p.Adicional AS Adicional, COALESCE(d.TCambio, 1) AS Factor, i.I1Venta AS Impuesto1, i.I2Venta AS Impuesto2, i.I3Venta AS Impuesto3, i.I4Venta AS Impuesto4, i.Nombre AS NombreImpuesto, CASE WHEN EXISTS (SELECT 1 FROM IVariable v WHERE v.FK_Producto_IVariables = p.Sys_PK) THEN 1 ELSE 0 END AS Variables FROM Producto p LEFT JOIN Divisa d ON d.Sys_PK = p.IDivisa LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos WHERE p.IClase >= 2 AND p.IClase <= 4;

CREATE VIEW `qLineaRecetasAdicionales` AS SELECT l.Sys_PK AS Sys_PK, l.Descripcion AS Descripcion FROM Linea l WHERE EXISTS (SELECT 1 FROM Producto p WHERE p.ILinea = l.Sys_PK AND p.IClase = 2 AND p.Adicional <> 0);

CREATE VIEW `qRecetaConstanteTlvn` AS SELECT e.Sys_PK AS Sys_PK, e.FK_Producto_Elementos AS FK_Producto_Elementos, e.Elemento AS Elemento, p.IClase AS IClase, p.ITipo AS ITipo, p.Codigo AS Codigo, p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, e.Cantidad AS Cantidad, e.CantDemasiado AS CantDemasiado, e.CantMucho AS CantMucho, e.CantPoco AS CantPoco FROM IEnsamble e INNER JOIN Producto p ON p.Sys_PK = e.Elemento;

CREATE VIEW `qAdicionalesTlvn` AS SELECT a.Sys_PK AS Sys_PK, a.FK_DOrden_Adicionales AS FK_DOrden_Adicionales, a.IProducto AS IProducto, p.Codigo AS Codigo, p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, a.Cantidad AS Cantidad, p.IClase AS IClase, p.ITipo AS ITipo FROM DAdicionales a INNER JOIN Producto p ON p.Sys_PK = a.IProducto;

CREATE VIEW `qAdicionalesD2Tlvn` AS SELECT a.Sys_PK AS Sys_PK, a.FK_DAdicionales_IAdicionales AS FK_DAdicionales_IAdicionales, a.IProducto AS IProducto, p.Codigo AS Codigo, p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, a.Cantidad AS Cantidad, p.IClase AS IClase, p.ITipo AS ITipo FROM DAdic2 a INNER JOIN Producto p ON p.Sys_PK = a.IProducto;

CREATE VIEW `qVentasOrdenPendienteTlvn` AS SELECT v.Sys_PK AS Sys_PK, v.Fecha AS Fecha, v.Referencia AS Referencia, c.Nombre AS NombreCliente FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente WHERE EXISTS (SELECT 1 FROM Orden o WHERE o.IVenta = v.Sys_PK AND o.Status <> 3 AND o.Status <> 4);

