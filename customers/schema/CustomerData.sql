-- Structure of the customer database template CustomerData.mdb.
-- Text columns compare without regard to case (NOCASEU, registered on every
-- connection); Yes/No columns are NOT NULL DEFAULT 0; money is REAL.
-- The structure update copies tables and columns from here into older
-- customer databases, so columns are only ever added, never changed.

CREATE TABLE TableDefinitions (
  OrigTableName TEXT COLLATE NOCASEU NOT NULL,
  sCount INTEGER NOT NULL DEFAULT 1,
  PhysTableName TEXT COLLATE NOCASEU,
  PhysTableDBPath TEXT COLLATE NOCASEU,
  DBType INTEGER,
  LinkToMainDB BOOLEAN NOT NULL DEFAULT 0,
  DataKeys TEXT COLLATE NOCASEU
);
CREATE UNIQUE INDEX TableDefinitions_PK ON TableDefinitions (OrigTableName, sCount);

CREATE TABLE CustomerNumbers (
  CustomerNumber TEXT COLLATE NOCASEU NOT NULL,
  CustomerGroup TEXT COLLATE NOCASEU
);
CREATE INDEX CustomerNumbers_Number ON CustomerNumbers (CustomerNumber);

CREATE TABLE CustomerAddresses (
  CustomerNumber TEXT COLLATE NOCASEU NOT NULL,
  ID TEXT COLLATE NOCASEU NOT NULL,
  AddressType INTEGER DEFAULT 0,
  Company1 TEXT COLLATE NOCASEU,
  Company2 TEXT COLLATE NOCASEU,
  Company3 TEXT COLLATE NOCASEU,
  CountryCode TEXT COLLATE NOCASEU,
  State TEXT COLLATE NOCASEU,
  ZipCode TEXT COLLATE NOCASEU,
  City TEXT COLLATE NOCASEU,
  Street TEXT COLLATE NOCASEU,
  PointOfDelivery TEXT COLLATE NOCASEU
);
CREATE INDEX CustomerAddresses_Key ON CustomerAddresses (CustomerNumber, ID);

CREATE TABLE CustomerContacts (
  CustomerNumber TEXT COLLATE NOCASEU NOT NULL,
  ID TEXT COLLATE NOCASEU NOT NULL,
  Name1 TEXT COLLATE NOCASEU,
  Name2 TEXT COLLATE NOCASEU,
  Division TEXT COLLATE NOCASEU,
  Phone TEXT COLLATE NOCASEU,
  eMail TEXT COLLATE NOCASEU
);
CREATE INDEX CustomerContacts_Key ON CustomerContacts (CustomerNumber, ID);

CREATE TABLE SupplierContacts (
  ID INTEGER NOT NULL PRIMARY KEY,
  OrgID TEXT COLLATE NOCASEU,
  Title INTEGER DEFAULT 0,
  Contact TEXT COLLATE NOCASEU,
  Company1 TEXT COLLATE NOCASEU,
  Company2 TEXT COLLATE NOCASEU,
  Division TEXT COLLATE NOCASEU,
  CountryCode TEXT COLLATE NOCASEU,
  State TEXT COLLATE NOCASEU,
  ZipCode TEXT COLLATE NOCASEU,
  City TEXT COLLATE NOCASEU,
  Street1 TEXT COLLATE NOCASEU,
  Street2 TEXT COLLATE NOCASEU,
  Phone TEXT COLLATE NOCASEU,
  Fax TEXT COLLATE NOCASEU,
  eMail TEXT COLLATE NOCASEU,
  Info TEXT COLLATE NOCASEU
);

CREATE TABLE CustomerPartNo (
  PartNo TEXT COLLATE NOCASEU NOT NULL,
  CustPartNo TEXT COLLATE NOCASEU NOT NULL,
  CustText TEXT COLLATE NOCASEU
);
CREATE INDEX CustomerPartNo_PartNo ON CustomerPartNo (PartNo);
CREATE INDEX CustomerPartNo_CustPartNo ON CustomerPartNo (CustPartNo);

-- One row per condition and quantity scale. A binding column that is NULL
-- matches every value. A hidden row keeps its rebate enciphered in
-- Condition3: eight bytes that must come back unchanged, hence a BLOB.
CREATE TABLE Conditions (
  ProjectNumber TEXT COLLATE NOCASEU,
  CustomerPriceGroup TEXT COLLATE NOCASEU,
  CustomerNumber TEXT COLLATE NOCASEU,
  CustomerGroup TEXT COLLATE NOCASEU,
  PartNo TEXT COLLATE NOCASEU,
  PartNoBasePart TEXT COLLATE NOCASEU,
  PGR TEXT COLLATE NOCASEU,
  LKZ TEXT COLLATE NOCASEU,
  FAGR TEXT COLLATE NOCASEU,
  ScaleNo INTEGER,
  ScaleQty INTEGER,
  Netprice CURRENCY REAL,
  CurrencyISO TEXT COLLATE NOCASEU,
  Condition1 REAL,
  Condition2 REAL,
  Condition3 BLOB,
  IsHidden BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX Conditions_PartNo ON Conditions (PartNo);
CREATE INDEX Conditions_PGR ON Conditions (PGR);
CREATE INDEX Conditions_Customer ON Conditions (CustomerNumber, CustomerPriceGroup);

CREATE TABLE CustData_ArticleData (
  PartNo TEXT COLLATE NOCASEU NOT NULL,
  PriceGroup TEXT COLLATE NOCASEU,
  ProductGroup TEXT COLLATE NOCASEU,
  ListCode TEXT COLLATE NOCASEU,
  PriceQty INTEGER,
  PriceQtyUnit TEXT COLLATE NOCASEU,
  ECCN TEXT COLLATE NOCASEU,
  AL TEXT COLLATE NOCASEU,
  -- Searched like the catalogue's articles; the customer's articles leave
  -- them empty.
  EAN TEXT COLLATE NOCASEU,
  PartNoSynonym1 TEXT COLLATE NOCASEU,
  PartNoSynonym2 TEXT COLLATE NOCASEU
);
CREATE INDEX CustData_ArticleData_PartNo ON CustData_ArticleData (PartNo);

CREATE TABLE CustData_ArticlePrices (
  PartNo TEXT COLLATE NOCASEU NOT NULL,
  PriceType TEXT COLLATE NOCASEU NOT NULL,
  ScaleNo INTEGER,
  IsNetPrice BOOLEAN NOT NULL DEFAULT 0,
  PriceScale INTEGER,
  Price CURRENCY REAL,
  PCurrency TEXT COLLATE NOCASEU,
  Encrypted BOOLEAN NOT NULL DEFAULT 0,
  TimeStamp DATETIME
);
CREATE INDEX CustData_ArticlePrices_Key ON CustData_ArticlePrices (PartNo, PriceType);

CREATE TABLE CustData_ArticleTexts (
  PartNo TEXT COLLATE NOCASEU NOT NULL,
  LangISO TEXT COLLATE NOCASEU NOT NULL,
  DescriptionLong TEXT COLLATE NOCASEU,
  DescriptionSearch TEXT COLLATE NOCASEU
);
CREATE INDEX CustData_ArticleTexts_Key ON CustData_ArticleTexts (PartNo, LangISO);

-- One row per logical table, each in this database (DBType 2: dtADOACC).
INSERT INTO TableDefinitions (OrigTableName, sCount, PhysTableName, PhysTableDBPath, DBType, LinkToMainDB, DataKeys)
VALUES
  ('CustomerNumbers', 1, 'CustomerNumbers', NULL, 2, 0, NULL),
  ('CustomerAddresses', 1, 'CustomerAddresses', NULL, 2, 0, NULL),
  ('CustomerContacts', 1, 'CustomerContacts', NULL, 2, 0, NULL),
  ('SupplierContacts', 1, 'SupplierContacts', NULL, 2, 0, NULL),
  ('CustomerPartNo', 1, 'CustomerPartNo', NULL, 2, 0, NULL),
  ('Conditions', 1, 'Conditions', NULL, 2, 0, NULL),
  ('CustData_ArticleData', 1, 'CustData_ArticleData', NULL, 2, 0, NULL),
  ('CustData_ArticlePrices', 1, 'CustData_ArticlePrices', NULL, 2, 0, NULL),
  ('CustData_ArticleTexts', 1, 'CustData_ArticleTexts', NULL, 2, 0, NULL);
