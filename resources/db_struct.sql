-- The application database "db.sqlite": run whole on every open, so every
-- statement must succeed on a database whose tables already exist.
-- Ids are text and compare as text. FavoriteTime of StationInfo and
-- RouteInfo has no declared type: it holds a now stamp (text, which SQLite
-- orders above any number) or the integer 0 while a row is being removed.
CREATE TABLE IF NOT EXISTS News (
    NewsID TEXT PRIMARY KEY,
    ChannelID TEXT,
    Title TEXT,
    Subhead TEXT,
    Summary TEXT,
    Author TEXT,
    Source TEXT,
    Address TEXT,
    Date TEXT,
    UpdatedDate TEXT,
    LinkUrl TEXT,
    Content TEXT,
    BigImage TEXT,
    ListImage TEXT,
    ContentImage TEXT,
    CommentCount INTEGER,
    NewsIndex INTEGER,
    FavoriteTime INTEGER DEFAULT 0,
    SubjectID TEXT,
    VideoIphoneURL TEXT,
    UserID TEXT,
    CreateTime TEXT,
    Link TEXT,
    Deleted INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS NewsByChannel ON News (ChannelID, Deleted, NewsIndex);
CREATE INDEX IF NOT EXISTS NewsBySubject ON News (SubjectID, Deleted, NewsIndex);

CREATE TABLE IF NOT EXISTS Channel (
    ChannelID TEXT PRIMARY KEY,
    Title TEXT,
    IconImageData BLOB,
    HeaderImage BLOB,
    CreateTime TEXT
);

CREATE TABLE IF NOT EXISTS Subject (
    SubjectID TEXT PRIMARY KEY,
    Title TEXT,
    ImageImage TEXT,
    CreateTime TEXT
);

CREATE TABLE IF NOT EXISTS NewsDetail (
    NewsID TEXT PRIMARY KEY,
    Content TEXT,
    CreateTime TEXT
);

CREATE TABLE IF NOT EXISTS Image (
    ImageID TEXT PRIMARY KEY,
    Src TEXT,
    Caption TEXT,
    ModifiedDate TEXT,
    Width REAL,
    Height REAL,
    Data BLOB,
    Type INTEGER,
    CreateTime TEXT
);

CREATE TABLE IF NOT EXISTS Ad (
    AdID TEXT PRIMARY KEY,
    Caption TEXT,
    LinkUrl TEXT,
    Image TEXT,
    UpdatedDate TEXT,
    Pos INTEGER,
    CreateTime TEXT,
    Deleted INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Actions (
    Type INTEGER,
    ItemID TEXT,
    CreateTime TEXT,
    PRIMARY KEY (Type, ItemID)
);

CREATE TABLE IF NOT EXISTS CachedData (
    DataID TEXT,
    DataType INTEGER,
    Data BLOB,
    CreateTime TEXT,
    Expiration TEXT,
    PRIMARY KEY (DataID, DataType)
);

CREATE TABLE IF NOT EXISTS StationInfo (
    NoteGuid TEXT PRIMARY KEY,
    Name TEXT,
    Canton TEXT,
    Road TEXT,
    Sect TEXT,
    Direct TEXT,
    Uid TEXT,
    FavoriteTime,
    CreateTime TEXT
);

CREATE TABLE IF NOT EXISTS RouteInfo (
    Guid TEXT PRIMARY KEY,
    LName TEXT,
    LDirection TEXT,
    StartStation TEXT,
    EndStation TEXT,
    Uid TEXT,
    FavoriteTime,
    CreateTime TEXT
);
