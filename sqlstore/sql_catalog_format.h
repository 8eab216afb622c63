// The SQL Photheca file (".phx"): one SQLite 3 database, format version 3.
//
// Tables (SQLite keeps the declared types as written; "integer primary key" is
// the row id, assigned by the engine when an insert leaves it out):
//
//   TABLE      COLUMN        DECLARED       NULL  DEFAULT  KEY / MEANING
//   user       userid        integer        -     -        row id
//              username      varchar(30)    no    ''       user name as added
//              password      varchar(30)    no    ''       Argon2id hash (older files:
//                                                          the clear password)
//              perms         integer        no    '0'      PERM_* bits
//   imageinfo  imageid       integer        -     -        row id; row 0 = default entry
//              filename      varchar(100)   no    ''       index imageinfo1 (kFileNameIndex)
//              path          varchar(254)   no    ''       folder of the image file
//              volume        varchar(254)   no    ''       volume label
//              type          char(5)        no    ''       image type's format name
//              width, height, datasize
//                            integer        no    '0'
//              icdate, imdate, ecdate, emdate
//                            datetime       no    ''       "%Y-%m-%d %H:%M:%S", local time;
//                                                          '' when not set
//              thumbrot      char(1)        no    '0'      "0".."3" quarter turns
//              storagetype   char(1)        no    'L'      L local file, I in imagedata,
//                                                          F file in the image folder
//   imagedata  imageid       integer        no             (imageid, datatype, blocknum)
//              datatype      char(1)        no             I image data, T thumbnail
//              blocknum      integer        no             0, 1, 2 ... in stream order
//              size          integer        no             length of the encoded text
//              data          blob           yes            block of at most kBlockBytes
//                                                          raw bytes, encoded as text
//                                                          (access/binary_codec_format.h)
//   fulltext   word          varchar(30)    yes            (word, imageid); lower case
//              imageid       integer        no
//   attr       attrid        integer        -              row id
//              desc          varchar(100)   yes            unique
//              rtype         varchar(100)   yes
//              type          integer        no             custom-field type 0-6
//              disporder     int            no
//   attrvalue  attrid, imageid integer      no             unique together; index
//                                                          attrvalue1 on imageid
//              value         text           yes
//   attrstring attrid        integer        no             (attrid, value): choices
//              value         varchar(100)   yes
//   catdef     catid         integer        -              row id
//              desc          varchar(100)   yes            not unique
//   category   catid, imageid integer       no             (catid, imageid); unique
//                                                          index category1 (imageid, catid)
//   query      desc          varchar(100)   yes            primary key
//              query         text           yes            condition lines
//   config     configkey     varchar(100)   yes            primary key
//              value         text           yes
//
// Settings in config: "SYS_" + name for the catalog's own ("Version",
// "AuthReq", "ThumbWidth", "ThumbHeight", "ImagePath"); "USER_" + key for the
// shared user-scoped settings and "USER_" + user name + key for a user's own.
//
// Format versions ("SYS_Version"; a file without it reads as 0):
//   0, 2  opened as they are (2 has an extra index category0)
//   1     attrstring under an older definition and an index attrvalue0:
//         upgraded to 3 on open
//   3     this format; Create writes it
//   > 3   refused
//
// A file written by SQLite 2 starts with kSqlite2Header and is refused.
#ifndef SQLSTORE_SQL_CATALOG_FORMAT_H
#define SQLSTORE_SQL_CATALOG_FORMAT_H

#include <cstddef>

namespace sqlformat {

constexpr int kVersion = 3;
constexpr int kBlockBytes = 512000;  // raw bytes per imagedata block (not 524288)
constexpr int kMemoLength = 30000;   // characters kept of a memo value
constexpr int kThumbSize = 128;      // thumbnail width and height of a new file
constexpr int kBusyTimeoutMs = 100000;
// Page size of a file that Create writes (SQLite's largest). Older files keep
// the size they were written with; the engine reads either.
constexpr int kPageBytes = 65536;

constexpr char kSqlite2Header[] = "** This file contains an SQLite 2.1 database **";
constexpr char kSqlite3Header[] = "SQLite format 3";  // followed by a zero byte

// The tables every SQL Photheca has; Open refuses an SQLite file without them.
constexpr const char* kTables[] = {"user",     "imageinfo", "imagedata",  "fulltext",
                                   "attr",     "attrvalue", "attrstring", "catdef",
                                   "category", "query",     "config"};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

// The index FindImage looks names up through; Open adds it to a writable file that
// lacks it (files of other versions), which every version still opens.
constexpr char kFileNameIndex[] = "create index if not exists imageinfo1 on imageinfo (filename)";

// Create runs these in order inside one transaction.
constexpr const char* kCreateStatements[] = {
    "create table user (  userid integer primary key,  username varchar(30) not null "
    "default '',  password varchar(30) not null default '',  perms integer not null "
    "default '0')",
    "create table imageinfo (  imageid integer primary key,  filename varchar(100) not null "
    "default '',  path varchar(254) not null default '',  volume varchar(254) not null "
    "default '',  type char(5) not null default '',  width integer not null default '0',  "
    "height integer not null default '0',  datasize integer not null default '0',  icdate "
    "datetime not null default '',  imdate datetime not null default '',  ecdate datetime "
    "not null default '',  emdate datetime not null default '',  thumbrot char(1) not null "
    "default '0',  storagetype char(1) not null default 'L')",
    "create table imagedata (  imageid integer not null,  datatype char(1) not null,  "
    "blocknum integer not null,  size integer not null,  data blob,  primary key (imageid, "
    "datatype, blocknum))",
    "create table fulltext (  word varchar(30),  imageid integer not null,  primary key "
    "(word, imageid))",
    "create table attr (  attrid integer primary key,  desc varchar(100),  rtype "
    "varchar(100),  type integer not null,  disporder int not null,  unique (desc))",
    "create table attrvalue (  attrid integer not null,  imageid integer not null,  value "
    "text,  unique (attrid, imageid))",
    "create index attrvalue1 on attrvalue (imageid)",
    "create table attrstring (  attrid integer not null,  value varchar(100),  primary key "
    "(attrid, value))",
    "create table catdef (  catid integer primary key,  desc varchar(100))",
    "create table category (  catid integer not null,  imageid integer not null,  primary "
    "key (catid, imageid))",
    "create unique index category1 on category (imageid, catid)",
    "create index imageinfo1 on imageinfo (filename)",
    "create table query (  desc varchar(100) primary key,  query text)",
    "create table config (  configkey varchar(100),  value text,  primary key (configkey))",
};
constexpr size_t kCreateStatementCount = sizeof kCreateStatements / sizeof kCreateStatements[0];

// The upgrade from version 1, in order, inside one transaction.
constexpr const char* kUpgradeFrom1[] = {
    "create temporary table tattrstring (  attrid integer not null,  value varchar(100),  "
    "primary key (attrid, value))",
    "insert into tattrstring (attrid, value) select * from attrstring",
    "drop table attrstring",
    "create table attrstring (  attrid integer not null,  value varchar(100),  primary key "
    "(attrid, value))",
    "insert into attrstring (attrid, value) select * from tattrstring",
    "drop table tattrstring",
    "drop index attrvalue0",
};
constexpr size_t kUpgradeFrom1Count = sizeof kUpgradeFrom1 / sizeof kUpgradeFrom1[0];

// Storage letters of imageinfo.storagetype and data-type letters of imagedata.
constexpr char kStorageLocal[] = "L";
constexpr char kStorageInside[] = "I";
constexpr char kStorageFile[] = "F";
constexpr char kDataImage[] = "I";
constexpr char kDataThumbnail[] = "T";

constexpr char kDateFormat[] = "%Y-%m-%d %H:%M:%S";

}  // namespace sqlformat

#endif  // SQLSTORE_SQL_CATALOG_FORMAT_H
