// xbNdx: one NDX index on a table (xbDbf), its key expression and its position.
//
// An index keeps one (key, record number) pair per record of its table (per live
// record in real-delete mode) in ascending order of key bytes, then record number. Its
// table keeps it in step: AppendRecord, PutRecord and DeleteRecord of the table add,
// move and remove the pairs. A key expression is a field name, LEFT(field,n), or several
// of these joined by "+"; its key is the bytes of those fields (or their first n bytes)
// as stored, so keys compare exactly, case included.
//
// Positioning (FindKey, GetFirstKey, ...) makes the table's current record the one the
// index now stands on, read into the table's buffer. A position stays meaningful across
// changes of the table: after the key it stood on was removed, GetNextKey goes to the
// next greater pair and GetPrevKey to the previous one.
//
// Invariants:
//  (1) Keys are added after their record is written (see dbf.h).
//  (2) Changed nodes are written back at the table's flush (or when the node cache is
//      trimmed); the index is marked incomplete on disk from the first change until the
//      write-back and its header are done, so a kill in between leads to a rebuild.
//  (3) Every node read is checked against the file's size and the header's key length
//      before it is used; a damaged node gives a code and a message.
//
// Threads: the table's thread.
#ifndef CATALOG_XBASE_NDX_H
#define CATALOG_XBASE_NDX_H

#include "catalog/xbase/xbase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class xbDbf;

namespace xbdetail {
class File;
struct KeyExpression;
}  // namespace xbdetail

class xbNdx {
public:
    // REQUIRES: dbf outlives the index, or CloseDatabase/deletion of the table happens
    // first (the index then stays closed).
    explicit xbNdx(xbDbf* dbf);
    ~xbNdx();
    xbNdx(const xbNdx&) = delete;
    xbNdx& operator=(const xbNdx&) = delete;

    // Node size of indexes created from now on: 512, 1024, 2048 or 4096 (the default is
    // 512). An opened index takes its node size from its file. Returns XB_NO_ERROR or
    // XB_INVALID_OPTION.
    int SetNodeSize(int size);
    int GetNodeSize() const { return static_cast<int>(m_nodeSize); }

    // Creates name + ".ndx" over the table's records and opens it. overlay 0 refuses an
    // existing file; otherwise it is replaced, the name made anew (a link found there is
    // removed, never written through). unique non-zero refuses two records with the same key:
    // creation over a table that already has two gives XB_KEY_NOT_UNIQUE. A key expression that
    // names no field of the table, or a key that does not fit a node, gives
    // XB_INVALID_KEY_EXPRESSION or XB_INVALID_KEY.
    // REQUIRES: the table is open.
    int CreateIndex(const std::string& name, const std::string& keyExpression, int unique,
                    int overlay);

    // Opens name + ".ndx". A damaged header, an expression that does not fit the table or
    // a key length that disagrees with it gives a code and a message. An index left
    // incomplete by a killed session is rebuilt from the table here.
    // REQUIRES: the table is open.
    int OpenIndex(const std::string& name);

    // XB_NOT_OPEN when not open.
    int CloseIndex();
    bool IsOpen() const;

    // Key search. key may be shorter than the index's key: it then matches every key
    // that begins with it; a longer key is cut to the key length. Answers XB_FOUND on the
    // first matching key, XB_NOT_FOUND on the first greater key, XB_EOF when every key is
    // smaller (the position is then past the last key); in the first two cases the
    // table's buffer holds the record reached. Other codes report damage.
    int FindKey(const std::string& key);
    // The answer FindKey would give (XB_FOUND, XB_NOT_FOUND, XB_EOF or a code of a
    // damaged node), without reading a record and without moving the index.
    int SeekKey(const std::string& key);

    // Hands visit every (key, record number) pair from the first key that FindKey would
    // stand on, in index order, until visit returns false or the pairs end; no record is
    // read and the position does not move. The key view is valid during the call only;
    // visit must not use this index or change its table. Leaves after the first are
    // visited on their bytes as read and are not kept in the node cache. XB_NO_ERROR, or
    // the code of a damaged node (pairs before it have been visited).
    int VisitKeys(const std::string& from,
                  const std::function<bool(std::string_view key, std::uint32_t record)>& visit);

    // Stepping: 0 and the record read into the table's buffer, or XB_EOF / XB_BOF at the
    // ends (GetFirstKey and GetLastKey answer XB_EOF for an empty index).
    int GetFirstKey();
    int GetNextKey();
    int GetPrevKey();
    int GetLastKey();

    // Rebuilds the index from the table. status as in xbDbf::PackDatabase.
    int ReIndex(xbStatusCallback status = nullptr);

    // Whether the file carries the format mark of this engine (ndx_format.h), whose
    // deletes never leave an empty leaf below the root, so that such a leaf is damage.
    // A file without it (an earlier version's) is read by the earlier rule: an empty leaf
    // below the root is an emptied one and is passed over.
    bool HasFormatMark() const;
    // Brings a file without the mark to this engine's rule and marks it: every empty leaf
    // below the root leaves its parent (and an interior node left without children leaves
    // its own), and the pairs that remain are counted against the table's live records.
    // When they disagree, or a node met is damaged (the earlier rule cannot tell a zeroed
    // leaf from an emptied one), the index is rebuilt from the table instead. goOn is
    // asked now and then with the pairs read so far; when it answers false the walk
    // ends, nothing is written, the file stays unmarked and `stopped` is set. The file is
    // read through once in file order first: its interior nodes go into the node cache
    // and two pairs of each leaf are kept (under a hundredth of the file for keys of 10
    // bytes, a tenth for keys of 200), given back before any write. The changed nodes are written
    // with the index marked incomplete on disk, so a kill in between has the next OpenIndex rebuild
    // it. XB_NO_ERROR (a marked file is left alone), or the code of a failed write or rebuild. A
    // file that cannot be written is left as it is. REQUIRES: the table is not mid-change.
    int UpgradeFormat(const std::function<bool(long pairs)>& goOn, bool& stopped);

    // Walks the whole index and the table: keys in order, each pair matches its record,
    // every (live) record has its pair. XB_NO_ERROR or XB_INVALID_NODELINK with a message.
    int CheckIndexIntegrity();
    // The same checks on the first and the last `pairs` pairs only, each against its
    // record, and the index's emptiness against the table's: cheap enough for every
    // open, and enough to tell an index made for another table. XB_NO_ERROR or
    // XB_INVALID_NODELINK with a message.
    int CheckSample(int pairs);

    const std::string& GetKeyExpression() const { return m_expressionText; }
    int GetKeyLen() const { return static_cast<int>(m_keyLength); }
    bool IsUnique() const { return m_unique; }
    const std::string& GetName() const { return m_name; }
    // The path of the index file as opened (its name's letter case may differ from
    // GetName's, see OpenIndex); GetName + ".ndx" when not open.
    std::string GetFileName() const;
    // The key the index stands on (empty when not positioned).
    std::string GetCurrentKey() const;
    long GetCurDbfRec() const { return static_cast<long>(m_posRecord); }
    // A number that changes whenever the index's pairs change (a key added or removed, a
    // rebuild); equal numbers mean the same pairs in the same order.
    std::uint64_t GetVersion() const { return m_version; }
    const std::string& GetLastErrorText() const { return m_lastError; }

    // For xbDbf.
    std::string KeyOf(const char* recordBytes) const;
    int AddKey(const std::string& key, std::uint32_t recNo);
    int DeleteKey(const std::string& key, std::uint32_t recNo);
    // Whether a record other than selfRecord has this key.
    int KeyTakenByOther(const std::string& key, std::uint32_t selfRecord, bool& taken);
    int MarkIncomplete();
    int MarkComplete();
    // The index no longer follows its table: it stays marked incomplete.
    void MarkDamaged() { m_damaged = true; }
    // The index was found damaged by a reader: it is marked incomplete on disk (when its
    // file can be written) and stays so, so that its next open rebuilds it from the table.
    int MarkFoundDamaged();
    // For an index file that OpenIndex refused because its tree cannot be placed (a root
    // or node count past the end of the file, XB_INVALID_NODE_NO) while its definition
    // reads: marks it incomplete on disk, so that the next OpenIndex rebuilds it from the
    // table. XB_NO_ERROR when marked; the code of what stands in the way otherwise.
    // REQUIRES: the index is closed, its table open.
    int MarkFileForRebuild(const std::string& name);
    void DetachTable();

private:
    struct Entry {
        std::uint32_t child;
        std::uint32_t record;
        std::string key;
    };
    struct Node {
        bool leaf = true;
        std::vector<Entry> entries;
        std::uint32_t rightChild = 0;  // interior nodes only
    };
    struct PathStep {
        std::uint32_t node;
        std::size_t slot;
    };

    int Fail(int code, const std::string& message) const;
    int TooDeep() const;
    // XB_INVALID_NODELINK with a message when `child` is a node of `path`, else
    // XB_NO_ERROR.
    int PointsBack(const std::vector<PathStep>& path, std::uint32_t child) const;
    int LeafAtWrongDepth(std::uint32_t number) const;
    int EmptyLeafBelowRoot(std::uint32_t number) const;
    // Whether an empty leaf below the root is damage: in files with the format mark.
    bool EmptyLeavesAreDamage() const { return HasFormatMark(); }
    // The walk of UpgradeFormat.
    struct Pruning;
    // Takes the empty leaves of the subtree of node `number` (child `slot` of `parent`,
    // null for the root) out of their parents; `kept` tells whether the subtree still
    // holds a pair.
    int PruneEmptyLeaves(std::uint32_t number, const Node* parent, std::size_t slot, Pruning& walk,
                         bool& kept);
    int PrunedLeaf(std::uint32_t number, const Node& leaf, const Node* parent, std::size_t slot,
                   Pruning& walk, bool& kept);
    // Reads every node of the file in file order into `walk`, asking walk.goOn after
    // each piece; the walk then reads no node itself. XB_NO_ERROR (a node that cannot
    // be read fails the walk when it meets it).
    int ReadInFileOrder(Pruning& walk);
    // A pair as a node's bytes or entries hold it (the key is m_keyLength bytes).
    struct Pair {
        const char* key;
        std::uint32_t record;
    };
    // XB_INVALID_NODELINK with a message when the pairs of node `number` (its first and
    // last) leave the range that the separators around `slot` of its parent give it.
    int WithinParent(std::uint32_t number, const Pair& first, const Pair& last, const Node& parent,
                     std::size_t slot) const;
    int ReadHeader();
    // The end of CreateIndex and OpenIndex, once the file is ready: registers with the
    // table and, when the table is mid-change, marks the index incomplete on disk.
    int JoinTable();
    int WriteHeader();
    int LoadNode(std::uint32_t number, const Node*& node);
    // Node `number` as the file holds it: a number past the header's node count or a
    // short read is an error. Does not look at the cache.
    int ReadNodeBytes(std::uint32_t number, std::string& bytes);
    // Whether a node's bytes are a leaf's (its first child pointer is 0).
    static bool IsLeafBytes(const char* bytes);
    // The checks every node's bytes pass before use: the key count, and a leaf's child
    // pointers and record numbers or an interior node's children.
    int CheckNodeBytes(std::uint32_t number, const char* bytes) const;
    // Checks and decodes node `number` from its bytes into the cache.
    int DecodeNode(std::uint32_t number, const char* bytes, const Node*& node);
    // The leaves a VisitKeys walk read at once.
    struct LeafBatch;
    // The bytes of the leaf that ends `path` (leafDepth steps long), from the walk's
    // batch or a new one: the following leaves of its parent and of the next parents
    // read together. Valid until the next call. Errors as ReadNodeBytes.
    int BatchLeafBytes(const std::vector<PathStep>& path, LeafBatch& batch, const char*& bytes);
    // Adds to the batch the leaves that follow the end of `path`, up to its size.
    void CollectLeaves(const std::vector<PathStep>& path, LeafBatch& batch);
    int StoreNode(std::uint32_t number, Node&& node);
    int StoreCached(std::uint32_t number);
    int WriteBack(bool withHeader = true);
    // The node's bytes as the file holds them: m_nodeSize bytes, zeros past its entries.
    std::string EncodeNode(const Node& node) const;
    int WriteNode(std::uint32_t number, const Node& node);
    int AllocateNode(Node&& node, std::uint32_t& number);
    std::uint32_t ChildAt(const Node& node, std::size_t slot) const;
    // Descends from node `from` to a leaf, appending each node and its slot
    // slotOf(node) to `path`; every descent goes through it, so each checks its depth
    // and that no node points back up the path.
    template <class SlotOf>
    int Descend(std::uint32_t from, SlotOf slotOf, std::vector<PathStep>& path);
    int DescendLeftmost(std::uint32_t from, std::vector<PathStep>& path);
    // Up to the lowest node with a later child: steps its slot on and gives that
    // child; XB_EOF past the root's last child.
    int NextChildUp(std::vector<PathStep>& path, std::uint32_t& child);
    int DescendRightmost(std::uint32_t from, std::vector<PathStep>& path);
    // Descends to the leaf for (key, record); slot = first entry >= the pair.
    int SeekPair(const std::string& key, std::uint32_t record, std::vector<PathStep>& path);
    // From a leaf slot, moves forward to the first real entry (XB_EOF past the last).
    int NormalizeForward(std::vector<PathStep>& path);
    int StepForward(std::vector<PathStep>& path);
    int StepBackward(std::vector<PathStep>& path);
    template <class AtOrAfter>
    int SeekWith(AtOrAfter atOrAfter, std::vector<PathStep>& path);
    int SettleOn(const std::vector<PathStep>& path);
    int CheckReady();
    int MarkIncompleteForce();
    int BuildFromTable(xbStatusCallback status, bool checkUnique);
    int OpenFiles(const std::string& name, bool create, int overlay);
    void ClearPosition();

    xbDbf* m_dbf;
    std::string m_name;
    std::unique_ptr<xbdetail::File> m_file;
    std::unique_ptr<xbdetail::KeyExpression> m_expression;
    std::string m_expressionText;
    std::size_t m_nodeSize = 512;
    std::size_t m_newNodeSize = 512;
    std::size_t m_keyLength = 0;
    std::size_t m_maxKeys = 0;
    bool m_unique = false;
    bool m_incomplete = false;
    bool m_damaged = false;     // a write failed or the tree disagrees with the table
    std::uint8_t m_format = 0;  // the header's format mark
    std::uint32_t m_root = 0;
    std::uint32_t m_nodeCount = 0;

    std::unordered_map<std::uint32_t, Node> m_cache;
    std::unordered_set<std::uint32_t> m_dirty;  // changed nodes not yet written

    // Position.
    std::vector<PathStep> m_path;
    bool m_positioned = false;
    bool m_pastEnd = false;
    std::string m_posKey;
    std::uint32_t m_posRecord = 0;
    std::uint64_t m_posVersion = 0;
    std::uint64_t m_version = 0;
    std::vector<PathStep> m_scratchPath;  // a path being walked before it becomes m_path
    std::string m_nodeBytes;              // a node as read, before it is decoded

    mutable std::string m_lastError;
    // Set while a walk looks ahead: a damaged node found there is reported when the
    // walk reaches it, not before.
    mutable bool m_quietFailures = false;
};

#endif  // CATALOG_XBASE_NDX_H
