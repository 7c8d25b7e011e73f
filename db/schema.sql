-- Database of the cloth shop: every table, the report views and the seed rows
-- that a new database starts with. The build runs this file statement by
-- statement on a new, empty, keyed database to make the template Data/ZQData.mdb.
--
-- Column types, used the same way throughout:
--   key        ID INTEGER PRIMARY KEY AUTOINCREMENT   (an ID is never handed out twice)
--   text       TEXT COLLATE NOCASE                    (nullable, compared without case)
--   number     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0
--   link, count  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
--              (an ID of another row, a display order, a column count)
--   yes/no     YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
--              (-1 for yes, 0 for no)
--   date       DATE TEXT                              ('yyyy-mm-dd', Null while unset)
--   binary     BLOB
-- A Null written into a number, link or yes/no column stores 0, so sums and
-- "=0" tests never meet a Null there. The type names YESNO and DATE let the
-- recordset layer tell booleans and dates from plain numbers and texts.
-- There are no foreign-key constraints: the program checks what it needs
-- before it saves. Document numbers alone are unique, so two workstations can
-- never store one number twice.
-- Each document header and initial-stock row keeps an edit stamp (EditStamp)
-- that every save moves on: a save over one stored again since its copy read
-- it is refused. A database made before the stamp gets the column at its
-- first save.
-- Keep semicolons out of comments and literals: the build splits at them.


-- ---------------------------------------------------------------------------
-- System and users
-- ---------------------------------------------------------------------------

-- Company presets and the two stock switches, one row.
CREATE TABLE sysSet (
  DpSkInfo   TEXT COLLATE NOCASE,
  CoAddress  TEXT COLLATE NOCASE,
  CoTel      TEXT COLLATE NOCASE,
  CoFax      TEXT COLLATE NOCASE,
  SMIsTotal  YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  IsSPJg     YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  -- The shop name printed on notes and reports; empty: the settings file names it.
  ShopTitle  TEXT COLLATE NOCASE
);

-- Named system values, one row per key.
CREATE TABLE SysDBSet (
  sysKey  TEXT COLLATE NOCASE,
  sValue  TEXT COLLATE NOCASE
);

-- The function tree: menu bar, navigation pane, rights template and the
-- lookup by which each form finds its own menu id.
CREATE TABLE sysMenu (
  MenuName   TEXT COLLATE NOCASE,
  MenuTitle  TEXT COLLATE NOCASE,
  PrevMenu   TEXT COLLATE NOCASE,
  Row        INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  NavHidden  YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  QxHidden   YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  FormName   TEXT COLLATE NOCASE,
  seeQx      TEXT COLLATE NOCASE,
  editQx     TEXT COLLATE NOCASE,
  applyQx    TEXT COLLATE NOCASE,
  UnapplyQx  TEXT COLLATE NOCASE,
  CheckQx    TEXT COLLATE NOCASE,
  agreeQx    TEXT COLLATE NOCASE
);
CREATE INDEX ix_sysMenu_MenuName ON sysMenu (MenuName);
CREATE INDEX ix_sysMenu_FormName ON sysMenu (FormName);
CREATE INDEX ix_sysMenu_Row ON sysMenu (Row);

-- A user's shortcuts. The pane adds and deletes them through an editable
-- recordset, which writes back by ID, hence the key.
CREATE TABLE myMenu (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  UserName   TEXT COLLATE NOCASE,
  Row        INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MenuName   TEXT COLLATE NOCASE,
  MenuTitle  TEXT COLLATE NOCASE,
  seeQx      TEXT COLLATE NOCASE
);
CREATE INDEX ix_myMenu_UserName ON myMenu (UserName, Row);

CREATE TABLE RsUser (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  UserNo    TEXT COLLATE NOCASE,
  UserName  TEXT COLLATE NOCASE,
  UserBM    TEXT COLLATE NOCASE,
  UserPass  TEXT COLLATE NOCASE,
  UserQx    TEXT COLLATE NOCASE,
  ReadMe    TEXT COLLATE NOCASE
);

-- Company logo for printed headings, one row once a logo has been saved.
CREATE TABLE SysLogoImage (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  LogoImage  BLOB
);


-- ---------------------------------------------------------------------------
-- Master data
-- ---------------------------------------------------------------------------

-- Kinds of base-code lists offered by the base-code form.
CREATE TABLE BaseType (
  cType     TEXT COLLATE NOCASE,
  FrmTable  TEXT COLLATE NOCASE,
  Row       INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  ItemCols  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);

-- Base codes feeding the drop-down lists, one row per value of a kind.
CREATE TABLE BS_Base (
  ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  cType  TEXT COLLATE NOCASE,
  Item1  TEXT COLLATE NOCASE,
  item2  TEXT COLLATE NOCASE
);
CREATE INDEX ix_BS_Base_Kind ON BS_Base (cType, Item1);

CREATE TABLE BS_Customer (
  ID              INTEGER PRIMARY KEY AUTOINCREMENT,
  CusCode         TEXT COLLATE NOCASE,
  CusName         TEXT COLLATE NOCASE,
  AreaCode        TEXT COLLATE NOCASE,
  TradeCode       TEXT COLLATE NOCASE,
  ContactPerson   TEXT COLLATE NOCASE,
  Tel1            TEXT COLLATE NOCASE,
  Tel2            TEXT COLLATE NOCASE,
  Mobile          TEXT COLLATE NOCASE,
  Fax             TEXT COLLATE NOCASE,
  EMail           TEXT COLLATE NOCASE,
  Address         TEXT COLLATE NOCASE,
  PostCode        TEXT COLLATE NOCASE,
  WorkNet         TEXT COLLATE NOCASE,
  TaxCode         TEXT COLLATE NOCASE,
  FictPerson      TEXT COLLATE NOCASE,
  Bank            TEXT COLLATE NOCASE,
  AccountName     TEXT COLLATE NOCASE,
  BankAccount     TEXT COLLATE NOCASE,
  PersonCode      TEXT COLLATE NOCASE,
  CreditGrade     TEXT COLLATE NOCASE,
  CreditMoney     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  CreditageMoney  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  -- a number of days, not a date
  CreditDate      REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  DesAddress      TEXT COLLATE NOCASE
);
CREATE INDEX ix_BS_Customer_CusName ON BS_Customer (CusName);
CREATE INDEX ix_BS_Customer_CusCode ON BS_Customer (CusCode);

CREATE TABLE BS_Supplier (
  ID              INTEGER PRIMARY KEY AUTOINCREMENT,
  spCode          TEXT COLLATE NOCASE,
  spForShort      TEXT COLLATE NOCASE,
  spName          TEXT COLLATE NOCASE,
  AreaCode        TEXT COLLATE NOCASE,
  TradeCode       TEXT COLLATE NOCASE,
  ContractPerson  TEXT COLLATE NOCASE,
  Tel1            TEXT COLLATE NOCASE,
  Tel2            TEXT COLLATE NOCASE,
  Mobile          TEXT COLLATE NOCASE,
  Fax             TEXT COLLATE NOCASE,
  EMail           TEXT COLLATE NOCASE,
  Address         TEXT COLLATE NOCASE,
  PostCode        TEXT COLLATE NOCASE,
  WorkNet         TEXT COLLATE NOCASE,
  Taxpayer        TEXT COLLATE NOCASE,
  FictPerson      TEXT COLLATE NOCASE,
  Bank            TEXT COLLATE NOCASE,
  AccountName     TEXT COLLATE NOCASE,
  BankAccount     TEXT COLLATE NOCASE,
  CreditGrade     TEXT COLLATE NOCASE,
  CreditInfo      TEXT COLLATE NOCASE,
  RelationDate    DATE TEXT,
  Remark          TEXT COLLATE NOCASE
);
CREATE INDEX ix_BS_Supplier_spName ON BS_Supplier (spName);
CREATE INDEX ix_BS_Supplier_spCode ON BS_Supplier (spCode);

-- Fabric records, identified by name and spec (规格).
CREATE TABLE BS_Material (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  mSort   TEXT COLLATE NOCASE,
  mSort2  TEXT COLLATE NOCASE,
  mName   TEXT COLLATE NOCASE,
  mSpec   TEXT COLLATE NOCASE,
  mWide   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Unit    TEXT COLLATE NOCASE,
  InUnit  TEXT COLLATE NOCASE,
  mRate   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Remark  TEXT COLLATE NOCASE
);
CREATE INDEX ix_BS_Material_Sort ON BS_Material (mSort, mName, mSpec);
CREATE INDEX ix_BS_Material_Name ON BS_Material (mName, mSpec);

-- At most one picture per fabric.
CREATE TABLE BS_MaterialImage (
  ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Img   BLOB
);
CREATE INDEX ix_BS_MaterialImage_RsID ON BS_MaterialImage (RsID);


-- ---------------------------------------------------------------------------
-- Stock ledger, initial stock and stock checks
-- ---------------------------------------------------------------------------

-- One balance row per stock key.
CREATE TABLE SH_Stock (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  mSort        TEXT COLLATE NOCASE,
  mName        TEXT COLLATE NOCASE,
  mSpec        TEXT COLLATE NOCASE,
  mColor       TEXT COLLATE NOCASE,
  mWide        REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MDNo         TEXT COLLATE NOCASE,
  CFNo         TEXT COLLATE NOCASE,
  GHNo         TEXT COLLATE NOCASE,
  SMNum        REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  nNum         REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Unit         TEXT COLLATE NOCASE,
  Price        REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  InUnit       TEXT COLLATE NOCASE,
  mNum         REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  LastInDate   DATE TEXT,
  LastOutDate  DATE TEXT,
  CheckDate    DATE TEXT
);
-- name and spec first: the line look-ups and pick lists read rows by them
CREATE INDEX ix_SH_Stock_Key ON SH_Stock (mName, mSpec, mWide, MDNo, CFNo, mColor, GHNo, SMNum);
-- the stock key as every posting compares it: a text key field that holds Null
-- is the empty text, letters without regard to case. The fields always in the key
-- first. Rows of one key come in ID order, so the lowest ID is found first.
CREATE INDEX ix_SH_Stock_StockKey ON SH_Stock (
  IfNull(lower(mName),''), IfNull(lower(mSpec),''), mWide, IfNull(lower(MDNo),''), IfNull(lower(CFNo),''),
  IfNull(lower(mColor),''), IfNull(lower(GHNo),''), SMNum);
-- every posting ends by removing the rows it emptied
CREATE INDEX ix_SH_Stock_mNum ON SH_Stock (mNum);
-- the stock statistics and their tree read the ledger in this order: read through
-- the index, a decade's ledger needs no sort (whose temporary file the engine maps
-- into memory as it reads it back)
CREATE INDEX ix_SH_Stock_Order ON SH_Stock (mSort, mName, mSpec, mColor);

-- Rows typed before the ledger is opened, posted once.
CREATE TABLE SH_Init (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  mSort   TEXT COLLATE NOCASE,
  mName   TEXT COLLATE NOCASE,
  mSpec   TEXT COLLATE NOCASE,
  mColor  TEXT COLLATE NOCASE,
  mWide   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MDNo    TEXT COLLATE NOCASE,
  CFNo    TEXT COLLATE NOCASE,
  GHNo    TEXT COLLATE NOCASE,
  Unit    TEXT COLLATE NOCASE,
  SMNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  nNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Price   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  InUnit  TEXT COLLATE NOCASE,
  isIn    YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  InDate  DATE TEXT,
  OPMan   TEXT COLLATE NOCASE,
  EditStamp INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_SH_Init_isIn ON SH_Init (isIn);

CREATE TABLE SH_Check (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  MakeMan    TEXT COLLATE NOCASE,
  MakeDate   DATE TEXT,
  CheckMan   TEXT COLLATE NOCASE,
  CheckDate  DATE TEXT,
  mState     TEXT COLLATE NOCASE,
  Remark     TEXT COLLATE NOCASE,
  YDSort     TEXT COLLATE NOCASE,
  MDSort     TEXT COLLATE NOCASE,
  EditStamp  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_SH_Check_MakeDate ON SH_Check (MakeDate);
CREATE INDEX ix_SH_Check_CheckDate ON SH_Check (CheckDate);
CREATE INDEX ix_SH_Check_Sort ON SH_Check (YDSort, MDSort);

-- One line per stock row counted.
CREATE TABLE SH_CheckMx (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  shID    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mName   TEXT COLLATE NOCASE,
  mSpec   TEXT COLLATE NOCASE,
  mColor  TEXT COLLATE NOCASE,
  mWide   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MDNo    TEXT COLLATE NOCASE,
  CFNo    TEXT COLLATE NOCASE,
  GHNo    TEXT COLLATE NOCASE,
  Unit    TEXT COLLATE NOCASE,
  InUnit  TEXT COLLATE NOCASE,
  RSMNum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RnNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RmNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RPrice  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  CSMNum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  CnNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  CmNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  CPrice  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_SH_CheckMx_RsID ON SH_CheckMx (RsID);
CREATE INDEX ix_SH_CheckMx_shID ON SH_CheckMx (shID);


-- ---------------------------------------------------------------------------
-- Purchases: header, lines, fine codes, per-user scratch fine codes
-- ---------------------------------------------------------------------------

CREATE TABLE IN_Stock (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  mPNo          TEXT COLLATE NOCASE,
  Supplier      TEXT COLLATE NOCASE,
  SupplierID    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SupplierNo    TEXT COLLATE NOCASE,
  MakeMan       TEXT COLLATE NOCASE,
  MakeDate      DATE TEXT,
  AuditingMan   TEXT COLLATE NOCASE,
  AuditingDate  DATE TEXT,
  mState        TEXT COLLATE NOCASE,
  Remark        TEXT COLLATE NOCASE,
  mTotal        REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mPaySum       REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mConvertSum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  YDSort        TEXT COLLATE NOCASE,
  MDSort        TEXT COLLATE NOCASE,
  EditStamp     INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE UNIQUE INDEX ix_IN_Stock_mPNo ON IN_Stock (mPNo);
CREATE INDEX ix_IN_Stock_MakeDate ON IN_Stock (MakeDate);
-- the purchase report's year and month lists read these two columns alone
CREATE INDEX ix_IN_Stock_AuditingDate ON IN_Stock (AuditingDate, mState);
-- party lists of the reports (by state) and the document tree read the index alone
CREATE INDEX ix_IN_Stock_Supplier ON IN_Stock (Supplier, mState);
CREATE INDEX ix_IN_Stock_Sort ON IN_Stock (YDSort, MDSort, Supplier);

CREATE TABLE IN_StockMx (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID     INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MxCode   TEXT COLLATE NOCASE,
  mName    TEXT COLLATE NOCASE,
  mSpec    TEXT COLLATE NOCASE,
  mColor   TEXT COLLATE NOCASE,
  mWide    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MDNo     TEXT COLLATE NOCASE,
  CFNo     TEXT COLLATE NOCASE,
  GHNo     TEXT COLLATE NOCASE,
  TotalSM  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mNum     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Unit     TEXT COLLATE NOCASE,
  InNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  InUnit   TEXT COLLATE NOCASE,
  Price    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mSum     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_IN_StockMx_RsID ON IN_StockMx (RsID);

CREATE TABLE IN_StockMxSM (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RsMxID  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  nNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMSum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMWSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  IsUp    YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_IN_StockMxSM_RsID ON IN_StockMxSM (RsID);
CREATE INDEX ix_IN_StockMxSM_RsMxID ON IN_StockMxSM (RsMxID);

-- TID 0 marks a fine code added during the edit.
CREATE TABLE IN_StockMxSMTemp (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  TID     INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RsMxID  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MxCode  TEXT COLLATE NOCASE,
  UserID  TEXT COLLATE NOCASE,
  SMNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  nNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMSum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMWSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_IN_StockMxSMTemp_User ON IN_StockMxSMTemp (UserID, MxCode);
CREATE INDEX ix_IN_StockMxSMTemp_RsMxID ON IN_StockMxSMTemp (RsMxID);


-- ---------------------------------------------------------------------------
-- Deliveries: header, lines, fine codes, per-user scratch fine codes
-- ---------------------------------------------------------------------------

CREATE TABLE OUT_Stock (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  mPNo         TEXT COLLATE NOCASE,
  Customer     TEXT COLLATE NOCASE,
  CusID        INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MakeMan      TEXT COLLATE NOCASE,
  MakeDate     DATE TEXT,
  OutMan       TEXT COLLATE NOCASE,
  OutDate      DATE TEXT,
  SignForMan   TEXT COLLATE NOCASE,
  mState       TEXT COLLATE NOCASE,
  Remark       TEXT COLLATE NOCASE,
  mTotal       REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mRecSum      REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mConvertSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  ApplyMan     TEXT COLLATE NOCASE,
  ApplyDate    DATE TEXT,
  YDSort       TEXT COLLATE NOCASE,
  MDSort       TEXT COLLATE NOCASE,
  EditStamp    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE UNIQUE INDEX ix_OUT_Stock_mPNo ON OUT_Stock (mPNo);
CREATE INDEX ix_OUT_Stock_MakeDate ON OUT_Stock (MakeDate);
CREATE INDEX ix_OUT_Stock_ApplyDate ON OUT_Stock (ApplyDate);
-- the delivery and profit reports select by delivery date
CREATE INDEX ix_OUT_Stock_OutDate ON OUT_Stock (OutDate);
-- party lists of the reports (by state) and the document tree read the index alone
CREATE INDEX ix_OUT_Stock_Customer ON OUT_Stock (Customer, mState);
CREATE INDEX ix_OUT_Stock_Sort ON OUT_Stock (YDSort, MDSort, Customer);

CREATE TABLE OUT_StockMx (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID     INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MxCode   TEXT COLLATE NOCASE,
  skID     INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  inPrice  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mName    TEXT COLLATE NOCASE,
  mSpec    TEXT COLLATE NOCASE,
  mColor   TEXT COLLATE NOCASE,
  mWide    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MDNo     TEXT COLLATE NOCASE,
  CFNo     TEXT COLLATE NOCASE,
  GHNo     TEXT COLLATE NOCASE,
  TotalSM  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mNum     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Unit     TEXT COLLATE NOCASE,
  OutNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  InUnit   TEXT COLLATE NOCASE,
  Price    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mSum     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_OUT_StockMx_RsID ON OUT_StockMx (RsID);
CREATE INDEX ix_OUT_StockMx_skID ON OUT_StockMx (skID);

CREATE TABLE Out_StockMxSM (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RsMxID  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  nNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMSum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMWSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  IsUp    YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_Out_StockMxSM_RsID ON Out_StockMxSM (RsID);
CREATE INDEX ix_Out_StockMxSM_RsMxID ON Out_StockMxSM (RsMxID);

CREATE TABLE Out_StockMxSMTemp (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  TID     INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RsMxID  INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  MxCode  TEXT COLLATE NOCASE,
  UserID  TEXT COLLATE NOCASE,
  SMNum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  nNum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMSum   REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  SMWSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE INDEX ix_Out_StockMxSMTemp_User ON Out_StockMxSMTemp (UserID, MxCode);
CREATE INDEX ix_Out_StockMxSMTemp_RsMxID ON Out_StockMxSMTemp (RsMxID);


-- ---------------------------------------------------------------------------
-- Payments and receipts
-- ---------------------------------------------------------------------------

CREATE TABLE MM_PayAccount (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  PayCode      TEXT COLLATE NOCASE,
  PayDate      DATE TEXT,
  Supplier     TEXT COLLATE NOCASE,
  spCode       TEXT COLLATE NOCASE,
  Dealer       TEXT COLLATE NOCASE,
  mTotalSum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mPaySum      REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mConvertSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Bank         TEXT COLLATE NOCASE,
  AccountName  TEXT COLLATE NOCASE,
  BankAccount  TEXT COLLATE NOCASE,
  Remark       TEXT COLLATE NOCASE,
  MakeMan      TEXT COLLATE NOCASE,
  MakeDate     DATE TEXT,
  ApplyMan     TEXT COLLATE NOCASE,
  ApplyDate    DATE TEXT,
  mState       TEXT COLLATE NOCASE,
  YDSort       TEXT COLLATE NOCASE,
  MDSort       TEXT COLLATE NOCASE,
  EditStamp    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE UNIQUE INDEX ix_MM_PayAccount_PayCode ON MM_PayAccount (PayCode);
CREATE INDEX ix_MM_PayAccount_MakeDate ON MM_PayAccount (MakeDate);
CREATE INDEX ix_MM_PayAccount_ApplyDate ON MM_PayAccount (ApplyDate);
CREATE INDEX ix_MM_PayAccount_Supplier ON MM_PayAccount (Supplier, mState);
CREATE INDEX ix_MM_PayAccount_Sort ON MM_PayAccount (YDSort, MDSort, Supplier, PayCode);

CREATE TABLE MM_PayAccountMx (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID        INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  InSkID      INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mPNo        TEXT COLLATE NOCASE,
  TotalSum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  ConvertSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RealSum     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Remark      TEXT COLLATE NOCASE
);
CREATE INDEX ix_MM_PayAccountMx_RsID ON MM_PayAccountMx (RsID);
CREATE INDEX ix_MM_PayAccountMx_InSkID ON MM_PayAccountMx (InSkID);

CREATE TABLE MM_RecAccount (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  RecCode      TEXT COLLATE NOCASE,
  RecDate      DATE TEXT,
  CusName      TEXT COLLATE NOCASE,
  CusCode      TEXT COLLATE NOCASE,
  Dealer       TEXT COLLATE NOCASE,
  mTotalSum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mRecSum      REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mConvertSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Remark       TEXT COLLATE NOCASE,
  MakeMan      TEXT COLLATE NOCASE,
  MakeDate     DATE TEXT,
  ApplyMan     TEXT COLLATE NOCASE,
  ApplyDate    DATE TEXT,
  mState       TEXT COLLATE NOCASE,
  YDSort       TEXT COLLATE NOCASE,
  MDSort       TEXT COLLATE NOCASE,
  EditStamp    INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0
);
CREATE UNIQUE INDEX ix_MM_RecAccount_RecCode ON MM_RecAccount (RecCode);
CREATE INDEX ix_MM_RecAccount_MakeDate ON MM_RecAccount (MakeDate);
CREATE INDEX ix_MM_RecAccount_ApplyDate ON MM_RecAccount (ApplyDate);
CREATE INDEX ix_MM_RecAccount_CusName ON MM_RecAccount (CusName, mState);
CREATE INDEX ix_MM_RecAccount_Sort ON MM_RecAccount (YDSort, MDSort, CusName, RecCode);

CREATE TABLE MM_RecAccountMx (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  RsID        INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  OutID       INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  mPNo        TEXT COLLATE NOCASE,
  TotalSum    REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  ConvertSum  REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  RealSum     REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,
  Remark      TEXT COLLATE NOCASE
);
CREATE INDEX ix_MM_RecAccountMx_RsID ON MM_RecAccountMx (RsID);
CREATE INDEX ix_MM_RecAccountMx_OutID ON MM_RecAccountMx (OutID);


-- ---------------------------------------------------------------------------
-- Report views
--
-- The purchase and delivery report views give one row per fine code of an
-- audited document (state other than IN). The reports sum their quantity and
-- amount columns, so every such column holds the fine code's own share:
-- pieces, quantity and pricing quantity of the fine code, and its amount as
-- pricing quantity times the line's price, rounded to cents.
-- ---------------------------------------------------------------------------

CREATE VIEW INDReport (
  Supplier, mPNo, MakeDate, MakeMan, AuditingDate, AuditingMan,
  mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo,
  SMNum, nNum, Unit, mNum, SMSum, SMWSum, InNum, InUnit, Price, mSum
) AS
SELECT
  h.Supplier, h.mPNo, h.MakeDate, h.MakeMan, h.AuditingDate, h.AuditingMan,
  mx.mName, mx.mSpec, mx.mColor, mx.mWide, mx.MDNo, mx.CFNo, mx.GHNo,
  sm.SMNum, sm.nNum, mx.Unit, sm.SMSum, sm.SMSum, sm.SMWSum, sm.SMWSum,
  mx.InUnit, mx.Price, round(sm.SMWSum * mx.Price, 2)
FROM IN_StockMxSM AS sm
  INNER JOIN IN_StockMx AS mx ON mx.ID = sm.RsMxID
  INNER JOIN IN_Stock AS h ON h.ID = mx.RsID
WHERE h.mState <> 'IN';

CREATE VIEW OUTReport (
  Customer, mPNo, MakeDate, MakeMan, OutDate, OutMan,
  mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo,
  SMNum, nNum, Unit, mNum, SMSum, SmWSum, OutNum, InUnit, Price, mSum
) AS
SELECT
  h.Customer, h.mPNo, h.MakeDate, h.MakeMan, h.OutDate, h.OutMan,
  mx.mName, mx.mSpec, mx.mColor, mx.mWide, mx.MDNo, mx.CFNo, mx.GHNo,
  sm.SMNum, sm.nNum, mx.Unit, sm.SMSum, sm.SMSum, sm.SMWSum, sm.SMWSum,
  mx.InUnit, mx.Price, round(sm.SMWSum * mx.Price, 2)
FROM Out_StockMxSM AS sm
  INNER JOIN OUT_StockMx AS mx ON mx.ID = sm.RsMxID
  INNER JOIN OUT_Stock AS h ON h.ID = mx.RsID
WHERE h.mState <> 'IN';

-- Price is the selling price, InPrice the cost the line was picked at.
CREATE VIEW OUTReportPF (
  mPNo, Customer, MakeMan, OutDate, OutMan,
  mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo,
  SMNum, nNum, Unit, mNum, SMSum, SmWSum, OutNum, InUnit,
  Price, mSum, SaleSum, InPrice, InSum, PFSum
) AS
SELECT
  h.mPNo, h.Customer, h.MakeMan, h.OutDate, h.OutMan,
  mx.mName, mx.mSpec, mx.mColor, mx.mWide, mx.MDNo, mx.CFNo, mx.GHNo,
  sm.SMNum, sm.nNum, mx.Unit, sm.SMSum, sm.SMSum, sm.SMWSum, sm.SMWSum, mx.InUnit,
  mx.Price,
  round(sm.SMWSum * mx.Price, 2),
  round(sm.SMWSum * mx.Price, 2),
  mx.inPrice,
  round(sm.SMWSum * mx.inPrice, 2),
  round(round(sm.SMWSum * mx.Price, 2) - round(sm.SMWSum * mx.inPrice, 2), 2)
FROM Out_StockMxSM AS sm
  INNER JOIN OUT_StockMx AS mx ON mx.ID = sm.RsMxID
  INNER JOIN OUT_Stock AS h ON h.ID = mx.RsID
WHERE h.mState <> 'IN';

-- One row per line of an audited payment. mTotalSum is the line's amount due
-- when it was made, so that mTotalSum - ConvertSum - RealSum is what the
-- line left unpaid.
CREATE VIEW VI_PayReport (
  Supplier, PayCode, PayDate, Dealer, mPNo,
  mTotalSum, ConvertSum, RealSum, Remark, ApplyDate, ApplyMan
) AS
SELECT
  h.Supplier, h.PayCode, h.PayDate, h.Dealer, mx.mPNo,
  mx.TotalSum, mx.ConvertSum, mx.RealSum, mx.Remark, h.ApplyDate, h.ApplyMan
FROM MM_PayAccountMx AS mx
  INNER JOIN MM_PayAccount AS h ON h.ID = mx.RsID
WHERE h.mState = 'AO';

CREATE VIEW VI_RecReport (
  CusName, RecCode, RecDate, Dealer, mPNo,
  mTotalSum, ConvertSum, RealSum, Remark, ApplyDate, ApplyMan
) AS
SELECT
  h.CusName, h.RecCode, h.RecDate, h.Dealer, mx.mPNo,
  mx.TotalSum, mx.ConvertSum, mx.RealSum, mx.Remark, h.ApplyDate, h.ApplyMan
FROM MM_RecAccountMx AS mx
  INNER JOIN MM_RecAccount AS h ON h.ID = mx.RsID
WHERE h.mState = 'AO';

-- The delivery note with fine codes, for a delivery in any state: one row per
-- fine code, carrying its line's stored totals. The note prints the line
-- columns once per line (ID is the line's ID), so they are not split here.
-- SMID, the fine code's own ID, keeps a line's fine codes in the order entered.
CREATE VIEW VI_OutStockMxSM (
  RsID, ID, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo,
  SMNum, nNum, SMSum, TotalSM, mNum, Unit, OutNum, InUnit, Price, mSum, SMID
) AS
SELECT
  mx.RsID, mx.ID, mx.mName, mx.mSpec, mx.mColor, mx.mWide, mx.MDNo, mx.CFNo, mx.GHNo,
  sm.SMNum, sm.nNum, sm.SMSum, mx.TotalSM, mx.mNum, mx.Unit, mx.OutNum, mx.InUnit,
  mx.Price, mx.mSum, sm.ID
FROM Out_StockMxSM AS sm
  INNER JOIN OUT_StockMx AS mx ON mx.ID = sm.RsMxID;


-- ---------------------------------------------------------------------------
-- Seed rows
-- ---------------------------------------------------------------------------

INSERT INTO sysSet (DpSkInfo, CoAddress, CoTel, CoFax, SMIsTotal, IsSPJg, ShopTitle)
VALUES ('', '', '', '', 0, 0, '');

-- sValue 1 would mean the initial stock is closed.
INSERT INTO SysDBSet (sysKey, sValue) VALUES ('SHInit', '0');

-- Menu tree. Each top menu comes first in Row order, its items right after
-- it. Rights codes: S view, X new/edit/delete, A audit, U un-audit, C check.
-- Print, preview and exit are always enabled and have no handler the pane
-- can call, so they stay out of the pane and offer no rights. The monthly
-- purchase report is hidden in the menu and cannot be opened, but keeps its
-- row so that its form finds its menu id.
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1', '系统', '', 100, 0, 0, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s3', '软件预设', 'm1', 110, 0, 0, 'FrmSysCoSet', 'S', '', '', '', '', '');
-- Backup and the database folder: only the user with every right has them, so
-- they offer no rights of their own.
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s11', '数据管理', 'm1', 111, 0, -1, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s1101', '数据备份', 'm1s11', 112, 0, -1, 'FrmSysBakDB', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s1103', '设定数据位置', 'm1s11', 113, 0, -1, 'FrmSysSetDBPath', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s4', '用户设置', 'm1', 120, 0, 0, 'FrmUser', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s5', '设置密码', 'm1', 130, 0, 0, 'FrmUserPass', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s6', '更换用户', 'm1', 140, 0, 0, 'FrmLogin', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s8', '打印预览', 'm1', 150, -1, -1, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s9', '打印', 'm1', 160, -1, -1, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m1s10', '退出', 'm1', 170, -1, -1, '', 'S', '', '', '', '', '');

INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m2', '基础', '', 200, 0, 0, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m2s1', '客户资料', 'm2', 210, 0, 0, 'FrmBGuest', 'S', 'X', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m2s2', '供应商资料', 'm2', 220, 0, 0, 'FrmBSupplier', 'S', 'X', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m2s4', '基础设置', 'm2', 230, 0, 0, 'FrmBase', 'S', 'X', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m2s5', '布料档案', 'm2', 240, 0, 0, 'FrmBMaterial', 'S', 'X', '', '', '', '');

INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m3', '进货管理', '', 300, 0, 0, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m3s1', '进货单', 'm3', 310, 0, 0, 'FrmINStock', 'S', 'X', 'A', 'U', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m3s2', '进货单报表', 'm3', 320, 0, 0, 'FrmINDReport', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m3s3', '进货月报表', 'm3', 330, -1, -1, 'FrmINMReport', 'S', '', '', '', '', '');

INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m4', '送货管理', '', 400, 0, 0, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m4s1', '送货单', 'm4', 410, 0, 0, 'FrmOUTStock', 'S', 'X', 'A', 'U', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m4s2', '送货单报表', 'm4', 420, 0, 0, 'FrmOUTDReport', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m4s5', '销售利润表', 'm4', 430, 0, 0, 'FrmOutReportProfit', 'S', '', '', '', '', '');

-- The initial stock posts with the audit key and is closed for good with the
-- check key.
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m5', '库存管理', '', 500, 0, 0, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m5s1', '初始化库存', 'm5', 510, 0, 0, 'FrmSHInit', 'S', 'X', 'A', '', 'C', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m5s2', '库存统计', 'm5', 520, 0, 0, 'FrmSHStock', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m5s3', '库存盘点', 'm5', 530, 0, 0, 'FrmSHCheck', 'S', 'X', 'A', '', '', '');

INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m6', '财务管理', '', 600, 0, 0, '', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m6s1', '付款单', 'm6', 610, 0, 0, 'FrmMMPay', 'S', 'X', 'A', 'U', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m6s2', '应付统计报表', 'm6', 620, 0, 0, 'FrmMMPayReport', 'S', '', '', '', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m6s3', '收款单', 'm6', 630, 0, 0, 'FrmMMRec', 'S', 'X', 'A', 'U', '', '');
INSERT INTO sysMenu (MenuName, MenuTitle, PrevMenu, Row, NavHidden, QxHidden, FormName,
                     seeQx, editQx, applyQx, UnapplyQx, CheckQx, agreeQx)
VALUES ('m6s4', '应收统计报表', 'm6', 640, 0, 0, 'FrmMMRecReport', 'S', '', '', '', '', '');

-- Kinds of base codes, all of them plain values.
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('计量单位', 'FrmBase', 1, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('类型', 'FrmBase', 2, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('规格', 'FrmBase', 3, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('次分类别', 'FrmBase', 4, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('国家地区', 'FrmBase', 5, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('行业信息', 'FrmBase', 6, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('公司部门', 'FrmBase', 7, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('送货人', 'FrmBase', 8, 1);
INSERT INTO BaseType (cType, FrmTable, Row, ItemCols) VALUES ('财务经办人', 'FrmBase', 9, 1);

INSERT INTO BS_Base (cType, Item1, item2) VALUES ('计量单位', '米', '');
INSERT INTO BS_Base (cType, Item1, item2) VALUES ('计量单位', '码', '');
INSERT INTO BS_Base (cType, Item1, item2) VALUES ('计量单位', '公斤', '');

-- The first user holds every right (the view tokens of m1 to m9 joined by
-- tabs, in this exact order) and has no password until one is set.
INSERT INTO RsUser (UserNo, UserName, UserBM, UserPass, UserQx, ReadMe)
VALUES ('001', 'ADMIN', '', '',
        'm1-S' || char(9) || 'm2-S' || char(9) || 'm3-S' || char(9) ||
        'm4-S' || char(9) || 'm5-S' || char(9) || 'm6-S' || char(9) ||
        'm7-S' || char(9) || 'm8-S' || char(9) || 'm9-S',
        '系统管理员');
