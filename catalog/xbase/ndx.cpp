// xbNdx: see ndx.h for the contract, ndx_format.h for the layout.
//
// The tree is a B+ tree whose leaves hold every (key, record) pair. Deleting a pair
// removes it from its leaf and separators stay (still bounds), so a delete is one node
// write; a leaf it empties leaves its parent too (its node stays unused until a rebuild),
// so only the root may be an empty leaf (in a file with the format mark; an earlier
// version's file may hold emptied leaves, passed over until UpgradeFormat takes them
// out). Inserting splits full nodes bottom-up; new
// nodes are written past the end before the parent that points to them (invariant 2).
// A write that fails half-way leaves the index marked incomplete, so it is rebuilt from
// the table at its next open.
#include "catalog/xbase/ndx.h"

#include "catalog/xbase/dbf.h"
#include "catalog/xbase/file_io_internal.h"
#include "catalog/xbase/key_expression_internal.h"
#include "catalog/xbase/ndx_format.h"
#include "catalog/xbase/parallel_reads_internal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace ndx_format;
using xbdetail::BaseName;
using xbdetail::Get16;
using xbdetail::Get32;
using xbdetail::Put16;
using xbdetail::Put32;

namespace {
// Decoded nodes kept per index; the cache is emptied between operations when larger.
constexpr std::size_t kCacheBytes = 8u * 1024u * 1024u;
// Leaves a walk reads together: first a few, twice as many at each new batch, so a
// short walk reads little past its end; at most 256 KiB of 4 KiB nodes, which stay in
// the processor's cache until they are visited.
constexpr std::size_t kFirstBatch = 4;
constexpr std::size_t kMostBatch = 64;
// The longest piece of following nodes one read takes: longer runs are cut so that
// the readers share them.
constexpr std::size_t kPieceBytes = 64u * 1024u;
// Batches of fewer pieces are read on the walk's own thread, and so is a walk's
// beginning: starting the helpers costs more than a short walk takes.
constexpr std::size_t kLeastPiecesForHelpers = 4;
constexpr std::size_t kLeavesBeforeHelpers = 256;
// Leaves UpgradeFormat walks between two questions whether to go on.
constexpr std::uint32_t kLeavesPerProgress = 32;
// The piece of the file UpgradeFormat reads at once, between two such questions.
constexpr std::size_t kFileOrderPieceBytes = 1024u * 1024u;
// What it keeps of the nodes read is held in blocks of this size (a node's bytes fit one).
constexpr std::size_t kKeptBlockBytes = 1024u * 1024u;
}  // namespace

// Node numbers ascending, their bytes in the same order.
struct xbNdx::LeafBatch {
    std::vector<std::uint32_t> numbers;
    std::vector<char> whole;  // whether the node was read whole
    std::string bytes;
    std::size_t want = kFirstBatch;
    std::size_t leavesRead = 0;  // by the walk so far
    std::vector<xbdetail::ParallelReads::Piece> pieces;
    std::unique_ptr<xbdetail::ParallelReads> readers;  // from the first large batch on

    void Clear() {
        numbers.clear();
        whole.clear();
    }
    // The place of `number` in the batch, or -1 when it is not there.
    long Find(std::uint32_t number) const {
        auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
        if (it == numbers.end() || *it != number) return -1;
        return static_cast<long>(it - numbers.begin());
    }
};

xbNdx::xbNdx(xbDbf* dbf) : m_dbf(dbf) {
    if (m_dbf != nullptr) m_dbf->AttachIndex(this);
}

xbNdx::~xbNdx() {
    if (IsOpen()) CloseIndex();
    if (m_dbf != nullptr) m_dbf->DetachIndex(this);
}

void xbNdx::DetachTable() {
    if (IsOpen()) {
        m_file.reset();
        m_cache.clear();
        m_dirty.clear();
        ClearPosition();
    }
    m_dbf = nullptr;
}

int xbNdx::Fail(int code, const std::string& message) const {
    if (m_quietFailures) return code;
    m_lastError = message;
    if (m_dbf != nullptr && m_dbf->Environment() != nullptr)
        m_dbf->Environment()->NoteError(code, message);
    return code;
}

bool xbNdx::IsOpen() const {
    return m_file && m_file->IsOpen();
}

int xbNdx::SetNodeSize(int size) {
    if (size < 0 || !ValidNodeSize(static_cast<std::size_t>(size))) return XB_INVALID_OPTION;
    m_newNodeSize = static_cast<std::size_t>(size);
    return XB_NO_ERROR;
}

void xbNdx::ClearPosition() {
    m_path.clear();
    m_positioned = false;
    m_pastEnd = false;
    m_posKey.clear();
    m_posRecord = 0;
}

std::string xbNdx::GetFileName() const {
    return IsOpen() ? m_file->Path() : m_name + ".ndx";
}

std::string xbNdx::GetCurrentKey() const {
    return m_positioned ? m_posKey : std::string();
}

std::string xbNdx::KeyOf(const char* recordBytes) const {
    return m_expression->KeyOf(recordBytes);
}

// ---------------------------------------------------------------------------------------
// Create, open, close

int xbNdx::CreateIndex(const std::string& name, const std::string& keyExpression, int unique,
                       int overlay) {
    if (IsOpen())
        return Fail(XB_ALREADY_OPEN, "index " + BaseName(m_name) + ".ndx is already open");
    if (m_dbf == nullptr || !m_dbf->IsOpen())
        return Fail(XB_NOT_OPEN, "index " + BaseName(name) + ".ndx needs an open table");
    if (name.empty()) return Fail(XB_INVALID_NAME, "an index needs a name");
    const std::string file = BaseName(name) + ".ndx";
    auto expression = std::make_unique<xbdetail::KeyExpression>();
    std::string error;
    if (keyExpression.size() > kMaxExpressionLength)
        return Fail(XB_INVALID_KEY_EXPRESSION, "key expression of " + file + " is too long");
    if (!xbdetail::ParseKeyExpression(keyExpression, m_dbf->Fields(), *expression, error))
        return Fail(XB_INVALID_KEY_EXPRESSION, error + " (" + file + ")");
    if (expression->keyLength > 0xFFFF ||
        MaxKeys(m_newNodeSize, expression->keyLength) < kMinKeysPerNode)
        return Fail(XB_INVALID_KEY, "a key of " + std::to_string(expression->keyLength) +
                                        " bytes does not fit the " + std::to_string(m_newNodeSize) +
                                        "-byte nodes of " + file);
    auto f = std::make_unique<xbdetail::File>();
    if (!f->Create(name + ".ndx", overlay != 0))
        return Fail(f->Error() == EEXIST ? XB_FILE_EXISTS : XB_OPEN_ERROR,
                    "cannot create index " + file + ": " + xbdetail::ErrnoText(f->Error()));
    m_file = std::move(f);
    m_name = name;
    m_expression = std::move(expression);
    m_expressionText = keyExpression;
    m_nodeSize = m_newNodeSize;
    m_keyLength = m_expression->keyLength;
    m_maxKeys = MaxKeys(m_nodeSize, m_keyLength);
    m_unique = unique != 0;
    m_incomplete = false;
    m_damaged = false;
    m_root = 0;
    m_nodeCount = 1;
    m_cache.clear();
    m_dirty.clear();
    ClearPosition();
    int rc = BuildFromTable(nullptr, true);
    if (rc != XB_NO_ERROR) {
        m_file.reset();
        ::unlink((name + ".ndx").c_str());
        return rc;
    }
    return JoinTable();
}

int xbNdx::ReadHeader() {
    const std::string file = BaseName(m_name) + ".ndx";
    std::uint64_t size = 0;
    if (!m_file->Size(size)) return Fail(XB_READ_ERROR, "cannot read index " + file);
    unsigned char h[kMinNodeSize];
    if (size < kMinNodeSize || !m_file->ReadExact(0, h, sizeof h))
        return Fail(XB_NOT_XBASE, "index " + file + " is shorter than its header (" +
                                      std::to_string(size) + " bytes)");
    std::uint32_t nodeSize = Get32(h + kNodeSizeOffset);
    if (nodeSize == 0) nodeSize = kDefaultNodeSize;
    if (!ValidNodeSize(nodeSize))
        return Fail(XB_NOT_XBASE,
                    "index " + file + " has a node size of " + std::to_string(nodeSize));
    if (Get16(h + kKeyTypeOffset) != kKeyTypeCharacter)
        return Fail(XB_INVALID_KEY_TYPE, "index " + file + " has numeric or unknown keys");
    std::size_t keyLength = Get16(h + kKeyLengthOffset);
    if (keyLength == 0 || MaxKeys(nodeSize, keyLength) < kMinKeysPerNode)
        return Fail(XB_INVALID_KEY, "key length " + std::to_string(keyLength) + " of " + file +
                                        " does not fit its " + std::to_string(nodeSize) +
                                        "-byte nodes");
    if (Get16(h + kEntrySizeOffset) != EntrySize(keyLength))
        return Fail(XB_INVALID_KEY, "entry size " + std::to_string(Get16(h + kEntrySizeOffset)) +
                                        " of " + file + " disagrees with its key length " +
                                        std::to_string(keyLength));
    std::size_t maxKeys = Get16(h + kMaxKeysOffset);
    if (maxKeys > MaxKeys(nodeSize, keyLength) || maxKeys < kMinKeysPerNode)
        return Fail(XB_INVALID_NODELINK, "index " + file + " claims " + std::to_string(maxKeys) +
                                             " keys per node, which do not fit");
    const char* expr = reinterpret_cast<const char*>(h + kExpressionOffset);
    std::size_t exprLen = strnlen(expr, kMaxExpressionLength + 1);
    if (exprLen > kMaxExpressionLength)
        return Fail(XB_INVALID_KEY_EXPRESSION,
                    "index " + file + " has no end to its key expression");
    std::string text(expr, exprLen);
    auto expression = std::make_unique<xbdetail::KeyExpression>();
    std::string error;
    if (!xbdetail::ParseKeyExpression(text, m_dbf->Fields(), *expression, error))
        return Fail(XB_INVALID_KEY_EXPRESSION, error + " (" + file + ")");
    if (expression->keyLength != keyLength)
        return Fail(XB_INVALID_KEY, "key length " + std::to_string(keyLength) + " of " + file +
                                        " disagrees with its expression \"" + text + "\" (" +
                                        std::to_string(expression->keyLength) + ")");
    m_nodeSize = nodeSize;
    m_keyLength = keyLength;
    m_maxKeys = maxKeys;
    m_unique = h[kUniqueFlagOffset] != 0;
    m_incomplete = h[kIncompleteFlagOffset] != 0;
    m_format = h[kFormatOffset];
    m_expression = std::move(expression);
    m_expressionText = text;
    // An index left incomplete by a killed session is rebuilt from its definition alone;
    // its tree may be half written.
    if (m_incomplete && !m_dbf->OtherWriterActive()) return XB_NO_ERROR;
    std::uint32_t nodeCount = Get32(h + kNodeCountOffset);
    std::uint64_t nodesInFile = size / nodeSize;
    if (nodeCount < 2 || nodeCount > nodesInFile)
        return Fail(XB_INVALID_NODE_NO, "index " + file + " counts " + std::to_string(nodeCount) +
                                            " nodes but the file holds " +
                                            std::to_string(nodesInFile));
    std::uint32_t root = Get32(h + kRootOffset);
    if (root == 0 || root >= nodeCount)
        return Fail(XB_INVALID_NODE_NO, "root node " + std::to_string(root) + " of " + file +
                                            " is past the end of the file");
    m_root = root;
    m_nodeCount = nodeCount;
    return XB_NO_ERROR;
}

int xbNdx::OpenIndex(const std::string& name) {
    if (IsOpen())
        return Fail(XB_ALREADY_OPEN, "index " + BaseName(m_name) + ".ndx is already open");
    if (m_dbf == nullptr || !m_dbf->IsOpen())
        return Fail(XB_NOT_OPEN, "index " + BaseName(name) + ".ndx needs an open table");
    const std::string file = BaseName(name) + ".ndx";
    std::string ambiguity;
    const std::string path = xbExistingFileName(name + ".ndx", &ambiguity);
    if (!ambiguity.empty())
        return Fail(XB_OPEN_ERROR, "cannot open index " + file + ": " + ambiguity);
    auto f = std::make_unique<xbdetail::File>();
    if (!f->OpenExisting(path))
        return Fail(XB_OPEN_ERROR,
                    "cannot open index " + file + ": " + xbdetail::ErrnoText(f->Error()));
    m_file = std::move(f);
    m_name = name;
    m_cache.clear();
    m_dirty.clear();
    ClearPosition();
    m_damaged = false;
    int rc = ReadHeader();
    if (rc != XB_NO_ERROR) {
        m_file.reset();
        return rc;
    }
    if (m_incomplete && !m_dbf->OtherWriterActive()) {
        // Left unfinished by a session that was killed: the table is the truth.
        if (m_file->ReadOnly()) {
            m_file.reset();
            return Fail(XB_OPEN_ERROR,
                        "index " + file +
                            " was left unfinished and cannot be rebuilt: the file is read-only");
        }
        rc = BuildFromTable(nullptr, false);
        if (rc != XB_NO_ERROR) {
            m_file.reset();
            return rc;
        }
    }
    return JoinTable();
}

int xbNdx::JoinTable() {
    m_dbf->RegisterIndex(this);
    // Every index of a table mid-change is marked incomplete on disk; one that joins
    // then is marked at once, like those that were open when the change began.
    if (m_dbf->InChange()) return MarkIncomplete();
    return XB_NO_ERROR;
}

int xbNdx::CloseIndex() {
    if (!IsOpen()) return Fail(XB_NOT_OPEN, "index " + BaseName(m_name) + ".ndx is not open");
    int rc = XB_NO_ERROR;
    // An index closed while its table is mid-change stays marked: later changes of the
    // table will not reach it, so it is rebuilt when next opened.
    if (m_dbf != nullptr && !m_dbf->InChange())
        rc = MarkComplete();
    else if (!m_damaged)
        rc = WriteBack();
    if (m_dbf != nullptr) m_dbf->UnregisterIndex(this);
    m_file.reset();
    m_cache.clear();
    m_dirty.clear();
    ClearPosition();
    return rc;
}

int xbNdx::WriteHeader() {
    unsigned char h[kMinNodeSize];
    std::memset(h, 0, sizeof h);
    Put32(h + kRootOffset, m_root);
    Put32(h + kNodeCountOffset, m_nodeCount);
    Put32(h + kNodeSizeOffset, static_cast<std::uint32_t>(m_nodeSize));
    Put16(h + kKeyLengthOffset, static_cast<std::uint16_t>(m_keyLength));
    Put16(h + kMaxKeysOffset, static_cast<std::uint16_t>(m_maxKeys));
    Put16(h + kKeyTypeOffset, kKeyTypeCharacter);
    Put16(h + kEntrySizeOffset, static_cast<std::uint16_t>(EntrySize(m_keyLength)));
    h[kIncompleteFlagOffset] = m_incomplete ? 1 : 0;
    h[kFormatOffset] = m_format;
    h[kUniqueFlagOffset] = m_unique ? 1 : 0;
    std::memcpy(h + kExpressionOffset, m_expressionText.data(), m_expressionText.size());
    if (!m_file->WriteAt(0, h, sizeof h)) {
        m_damaged = true;
        return Fail(XB_WRITE_ERROR, "cannot write the header of index " + BaseName(m_name) +
                                        ".ndx: " + xbdetail::ErrnoText(m_file->Error()));
    }
    return XB_NO_ERROR;
}

int xbNdx::MarkIncomplete() {
    if (!IsOpen() || m_incomplete) return XB_NO_ERROR;
    if (m_file->ReadOnly())
        return Fail(XB_WRITE_ERROR, "index " + BaseName(m_name) + ".ndx is open read-only");
    m_incomplete = true;
    int rc = WriteHeader();
    if (rc != XB_NO_ERROR) m_incomplete = false;
    return rc;
}

int xbNdx::MarkComplete() {
    if (!IsOpen() || m_damaged) return XB_NO_ERROR;
    if (!m_incomplete) return WriteBack();
    // The changed nodes, then one header that counts them and clears the mark: until
    // that header is written, the one on disk still says incomplete.
    int rc = WriteBack(false);
    if (rc != XB_NO_ERROR) return rc;
    m_incomplete = false;
    rc = WriteHeader();
    if (rc != XB_NO_ERROR) m_incomplete = true;
    return rc;
}

// ---------------------------------------------------------------------------------------
// Nodes

std::uint32_t xbNdx::ChildAt(const Node& node, std::size_t slot) const {
    return slot < node.entries.size() ? node.entries[slot].child : node.rightChild;
}

int xbNdx::LoadNode(std::uint32_t number, const Node*& node) {
    auto it = m_cache.find(number);
    if (it != m_cache.end()) {
        node = &it->second;
        return XB_NO_ERROR;
    }
    int rc = ReadNodeBytes(number, m_nodeBytes);
    if (rc != XB_NO_ERROR) return rc;
    return DecodeNode(number, m_nodeBytes.data(), node);
}

int xbNdx::ReadNodeBytes(std::uint32_t number, std::string& bytes) {
    // Only a failure needs the file's name: this runs for every node a walk reads.
    if (number == 0 || number >= m_nodeCount)
        return Fail(XB_INVALID_NODE_NO, "index node " + std::to_string(number) +
                                            " is past the end of " + BaseName(m_name) + ".ndx");
    bytes.resize(m_nodeSize);
    if (!m_file->ReadExact(static_cast<std::uint64_t>(number) * m_nodeSize, &bytes[0], m_nodeSize))
        return Fail(XB_READ_ERROR, "cannot read index node " + std::to_string(number) + " of " +
                                       BaseName(m_name) + ".ndx");
    return XB_NO_ERROR;
}

bool xbNdx::IsLeafBytes(const char* b) {
    return Get32(b + kKeyCountSize + kChildOffset) == 0;
}

int xbNdx::CheckNodeBytes(std::uint32_t number, const char* b) const {
    auto file = [this]() { return BaseName(m_name) + ".ndx"; };
    const std::uint32_t n = Get32(b);
    if (n > m_maxKeys)
        return Fail(XB_INVALID_NODELINK, "index node " + std::to_string(number) + " of " + file() +
                                             " holds " + std::to_string(n) +
                                             " keys, more than its " + std::to_string(m_maxKeys));
    // Pairs ascend within a node: by key, then by record number.
    for (std::uint32_t i = 1; i < n; ++i) {
        const char* before = b + EntryOffset(i - 1, m_keyLength);
        const char* e = b + EntryOffset(i, m_keyLength);
        const int c = std::memcmp(before + kKeyOffset, e + kKeyOffset, m_keyLength);
        if (c > 0 || (c == 0 && Get32(before + kRecordOffset) >= Get32(e + kRecordOffset)))
            return Fail(XB_INVALID_NODELINK, "index node " + std::to_string(number) + " of " +
                                                 file() + " holds its keys out of order");
    }
    if (IsLeafBytes(b)) {
        const long records = m_dbf != nullptr ? m_dbf->PhysicalNoOfRecords() : 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* e = b + EntryOffset(i, m_keyLength);
            if (Get32(e + kChildOffset) != 0)
                return Fail(XB_INVALID_NODELINK, "leaf node " + std::to_string(number) + " of " +
                                                     file() + " has a child pointer");
            const std::uint32_t record = Get32(e + kRecordOffset);
            if (record == 0 || record > static_cast<std::uint64_t>(records))
                return Fail(XB_INVALID_RECORD, "index node " + std::to_string(number) + " of " +
                                                   file() + " points to record " +
                                                   std::to_string(record) +
                                                   ", past the end of its table");
        }
        return XB_NO_ERROR;
    }
    for (std::size_t i = 0; i <= n; ++i) {
        const std::uint32_t child = Get32(b + EntryOffset(i, m_keyLength) + kChildOffset);
        if (child == 0 || child >= m_nodeCount)
            return Fail(XB_INVALID_NODE_NO, "index node " + std::to_string(number) +
                                                " points past the end of " + file() + " (node " +
                                                std::to_string(child) + ")");
    }
    return XB_NO_ERROR;
}

int xbNdx::DecodeNode(std::uint32_t number, const char* b, const Node*& node) {
    int rc = CheckNodeBytes(number, b);
    if (rc != XB_NO_ERROR) return rc;
    const std::uint32_t n = Get32(b);
    Node decoded;
    decoded.leaf = IsLeafBytes(b);
    decoded.entries.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const char* e = b + EntryOffset(i, m_keyLength);
        Entry& entry = decoded.entries[i];
        entry.child = Get32(e + kChildOffset);
        entry.record = Get32(e + kRecordOffset);
        entry.key.assign(e + kKeyOffset, m_keyLength);
    }
    if (!decoded.leaf) decoded.rightChild = Get32(b + EntryOffset(n, m_keyLength) + kChildOffset);
    auto inserted = m_cache.emplace(number, std::move(decoded));
    node = &inserted.first->second;
    return XB_NO_ERROR;
}

int xbNdx::StoreNode(std::uint32_t number, Node&& node) {
    m_cache[number] = std::move(node);
    return StoreCached(number);
}

// Marks the cached node `number` as changed; it reaches the file at the next WriteBack.
int xbNdx::StoreCached(std::uint32_t number) {
    m_dirty.insert(number);
    return XB_NO_ERROR;
}

// Writes every changed node, in node order, then (withHeader) the header that counts
// them. Until the header is marked complete afterwards (MarkComplete), a kill anywhere
// in here leaves the index to be rebuilt at its next open.
int xbNdx::WriteBack(bool withHeader) {
    if (m_dirty.empty()) return XB_NO_ERROR;
    std::vector<std::uint32_t> numbers(m_dirty.begin(), m_dirty.end());
    std::sort(numbers.begin(), numbers.end());
    for (std::uint32_t number : numbers) {
        auto it = m_cache.find(number);
        if (it == m_cache.end()) continue;
        int rc = WriteNode(number, it->second);
        if (rc != XB_NO_ERROR) return rc;
    }
    m_dirty.clear();
    return withHeader ? WriteHeader() : XB_NO_ERROR;
}

std::string xbNdx::EncodeNode(const Node& node) const {
    std::string bytes(m_nodeSize, '\0');
    char* b = &bytes[0];
    Put32(b, static_cast<std::uint32_t>(node.entries.size()));
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        char* e = b + EntryOffset(i, m_keyLength);
        Put32(e + kChildOffset, node.leaf ? 0 : node.entries[i].child);
        Put32(e + kRecordOffset, node.entries[i].record);
        std::memcpy(e + kKeyOffset, node.entries[i].key.data(), m_keyLength);
    }
    if (!node.leaf) Put32(b + EntryOffset(node.entries.size(), m_keyLength), node.rightChild);
    return bytes;
}

int xbNdx::WriteNode(std::uint32_t number, const Node& node) {
    const std::string bytes = EncodeNode(node);
    if (!m_file->WriteAt(static_cast<std::uint64_t>(number) * m_nodeSize, bytes.data(),
                         bytes.size())) {
        // Memory is ahead of the file now: the index stays marked incomplete on disk and is
        // rebuilt at its next open; in this session the cached nodes stay authoritative.
        m_damaged = true;
        return Fail(XB_WRITE_ERROR, "cannot write index node " + std::to_string(number) + " of " +
                                        BaseName(m_name) +
                                        ".ndx: " + xbdetail::ErrnoText(m_file->Error()));
    }
    return XB_NO_ERROR;
}

int xbNdx::AllocateNode(Node&& node, std::uint32_t& number) {
    if (m_nodeCount == 0xFFFFFFFFu)
        return Fail(XB_WRITE_ERROR, "index " + BaseName(m_name) + ".ndx is full");
    number = m_nodeCount;
    ++m_nodeCount;
    return StoreNode(number, std::move(node));
}

// ---------------------------------------------------------------------------------------
// Walking

namespace {

int CompareKeys(const std::string& a, const std::string& b, std::size_t n) {
    return std::memcmp(a.data(), b.data(), n);
}

}  // namespace

// A path longer than any real tree: the nodes of a damaged file point in a loop.
int xbNdx::TooDeep() const {
    return Fail(XB_INVALID_NODELINK, "index " + BaseName(m_name) + ".ndx is deeper than " +
                                         std::to_string(kMaxDepth) +
                                         " levels (its nodes form a loop)");
}

// A child that is a node already on the path: the nodes point in a loop.
int xbNdx::PointsBack(const std::vector<PathStep>& path, std::uint32_t child) const {
    for (const PathStep& step : path)
        if (step.node == child)
            return Fail(XB_INVALID_NODELINK,
                        "index node " + std::to_string(path.back().node) + " of " +
                            BaseName(m_name) + ".ndx points back to node " + std::to_string(child) +
                            " above it (its nodes form a loop)");
    return XB_NO_ERROR;
}

// A leaf met at another depth than the walk's other leaves: every leaf of the tree lies
// equally deep, so a node on the way was damaged (a zeroed interior node reads as an
// empty leaf).
int xbNdx::LeafAtWrongDepth(std::uint32_t number) const {
    return Fail(XB_INVALID_NODELINK, "index node " + std::to_string(number) + " of " +
                                         BaseName(m_name) +
                                         ".ndx lies at another depth than the other leaves");
}

// The pairs of a child lie between the separators that lead to it: above the one before
// its slot, at or below the one at its slot (a separator is the greatest pair of the
// subtree on its left). A child pointer to another node, or a changed separator, shows
// as a pair outside that range.
int xbNdx::WithinParent(std::uint32_t number, const Pair& first, const Pair& last,
                        const Node& parent, std::size_t slot) const {
    auto compare = [this](const Pair& pair, const Entry& separator) {
        const int c = std::memcmp(pair.key, separator.key.data(), m_keyLength);
        if (c != 0) return c;
        return pair.record < separator.record ? -1 : pair.record > separator.record ? 1 : 0;
    };
    const bool below = slot > 0 && compare(first, parent.entries[slot - 1]) <= 0;
    const bool above = slot < parent.entries.size() && compare(last, parent.entries[slot]) > 0;
    if (!below && !above) return XB_NO_ERROR;
    return Fail(XB_INVALID_NODELINK, "index node " + std::to_string(number) + " of " +
                                         BaseName(m_name) +
                                         ".ndx holds keys outside the range its parent gives it");
}

// A leaf below the root without pairs: a delete takes a leaf it empties out of its
// parent, so the leaf was damaged (a zeroed leaf reads so) and its pairs are lost.
int xbNdx::EmptyLeafBelowRoot(std::uint32_t number) const {
    return Fail(XB_INVALID_NODELINK,
                "index node " + std::to_string(number) + " of " + BaseName(m_name) +
                    ".ndx is an empty leaf below the root (its keys are lost)");
}

template <class SlotOf>
int xbNdx::Descend(std::uint32_t from, SlotOf slotOf, std::vector<PathStep>& path) {
    std::uint32_t number = from;
    const Node* parent = nullptr;
    if (!path.empty()) {
        const int rc = LoadNode(path.back().node, parent);
        if (rc != XB_NO_ERROR) return rc;
    }
    for (;;) {
        if (path.size() >= static_cast<std::size_t>(kMaxDepth)) return TooDeep();
        int rc = PointsBack(path, number);
        if (rc != XB_NO_ERROR) return rc;
        const Node* node = nullptr;
        rc = LoadNode(number, node);
        if (rc != XB_NO_ERROR) return rc;
        if (parent != nullptr && !node->entries.empty()) {
            const Entry& first = node->entries.front();
            const Entry& last = node->entries.back();
            rc = WithinParent(number, {first.key.data(), first.record},
                              {last.key.data(), last.record}, *parent, path.back().slot);
            if (rc != XB_NO_ERROR) return rc;
        }
        if (node->leaf && node->entries.empty() && parent != nullptr && EmptyLeavesAreDamage())
            return EmptyLeafBelowRoot(number);
        const std::size_t slot = slotOf(*node);
        path.push_back({number, slot});
        if (node->leaf) return XB_NO_ERROR;
        number = ChildAt(*node, slot);
        parent = node;
    }
}

template <class AtOrAfter>
int xbNdx::SeekWith(AtOrAfter atOrAfter, std::vector<PathStep>& path) {
    path.clear();
    return Descend(
        m_root,
        [&](const Node& node) {
            const auto& e = node.entries;
            std::size_t lo = 0, hi = e.size();
            while (lo < hi) {
                std::size_t mid = (lo + hi) / 2;
                if (atOrAfter(e[mid]))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        },
        path);
}

int xbNdx::SeekPair(const std::string& key, std::uint32_t record, std::vector<PathStep>& path) {
    const std::size_t n = m_keyLength;
    return SeekWith(
        [&](const Entry& e) {
            int c = CompareKeys(e.key, key, n);
            return c > 0 || (c == 0 && e.record >= record);
        },
        path);
}

int xbNdx::DescendLeftmost(std::uint32_t from, std::vector<PathStep>& path) {
    return Descend(
        from, [](const Node&) { return std::size_t{0}; }, path);
}

int xbNdx::DescendRightmost(std::uint32_t from, std::vector<PathStep>& path) {
    return Descend(
        from, [](const Node& node) { return node.entries.size(); }, path);
}

// Pops the path up to the lowest node that has a child after the one walked,
// steps that node's slot on and gives the child; XB_EOF when the walk has passed
// the last child of the root.
int xbNdx::NextChildUp(std::vector<PathStep>& path, std::uint32_t& child) {
    for (; !path.empty(); path.pop_back()) {
        const Node* parent = nullptr;
        const int rc = LoadNode(path.back().node, parent);
        if (rc != XB_NO_ERROR) return rc;
        if (path.back().slot < parent->entries.size()) {
            ++path.back().slot;
            child = ChildAt(*parent, path.back().slot);
            return XB_NO_ERROR;
        }
    }
    return XB_EOF;
}

// The path ends in a leaf slot; move forward until it names an entry.
int xbNdx::NormalizeForward(std::vector<PathStep>& path) {
    const std::size_t leafDepth = path.size();
    for (int guard = 0;; ++guard) {
        const Node* leaf = nullptr;
        int rc = LoadNode(path.back().node, leaf);
        if (rc != XB_NO_ERROR) return rc;
        if (path.back().slot < leaf->entries.size()) return XB_NO_ERROR;
        path.pop_back();
        std::uint32_t child = 0;
        rc = NextChildUp(path, child);
        if (rc != XB_NO_ERROR) return rc;
        rc = DescendLeftmost(child, path);
        if (rc != XB_NO_ERROR) return rc;
        if (path.size() != leafDepth) return LeafAtWrongDepth(path.back().node);
        if (guard > static_cast<int>(m_nodeCount) + 1)
            return Fail(XB_INVALID_NODELINK,
                        "index " + BaseName(m_name) + ".ndx: its nodes form a loop");
    }
}

int xbNdx::StepForward(std::vector<PathStep>& path) {
    ++path.back().slot;
    return NormalizeForward(path);
}

int xbNdx::StepBackward(std::vector<PathStep>& path) {
    const std::size_t leafDepth = path.size();
    for (int guard = 0;; ++guard) {
        if (path.back().slot > 0) {
            --path.back().slot;
            return XB_NO_ERROR;
        }
        path.pop_back();
        std::uint32_t child = 0;
        for (;;) {
            if (path.empty()) return XB_BOF;
            if (path.back().slot > 0) {
                --path.back().slot;
                const Node* parent = nullptr;
                int rc = LoadNode(path.back().node, parent);
                if (rc != XB_NO_ERROR) return rc;
                child = ChildAt(*parent, path.back().slot);
                break;
            }
            path.pop_back();
        }
        int rc = DescendRightmost(child, path);
        if (rc != XB_NO_ERROR) return rc;
        if (path.size() != leafDepth) return LeafAtWrongDepth(path.back().node);
        if (guard > static_cast<int>(m_nodeCount) + 1)
            return Fail(XB_INVALID_NODELINK,
                        "index " + BaseName(m_name) + ".ndx: its nodes form a loop");
    }
}

// Makes the entry the path names the position, and its record the table's current one.
int xbNdx::SettleOn(const std::vector<PathStep>& path) {
    const Node* leaf = nullptr;
    int rc = LoadNode(path.back().node, leaf);
    if (rc != XB_NO_ERROR) return rc;
    // Reading the record leaves the node cache alone, so the entry stays in place.
    const Entry& e = leaf->entries[path.back().slot];
    rc = m_dbf->GetRecord(static_cast<long>(e.record));
    if (rc != XB_NO_ERROR)
        return Fail(
            rc, "index " + BaseName(m_name) +
                    ".ndx points to a record that cannot be read: " + m_dbf->GetLastErrorText());
    if (&path != &m_path) m_path = path;
    m_positioned = true;
    m_pastEnd = false;
    m_posKey.assign(e.key);
    m_posRecord = e.record;
    m_posVersion = m_version;
    return XB_NO_ERROR;
}

int xbNdx::CheckReady() {
    if (!IsOpen() || m_dbf == nullptr)
        return Fail(XB_NOT_OPEN, "index " + BaseName(m_name) + ".ndx is not open");
    if (m_cache.size() * m_nodeSize > kCacheBytes) {
        int rc = WriteBack();
        if (rc != XB_NO_ERROR) return rc;
        m_cache.clear();
    }
    return XB_NO_ERROR;
}

int xbNdx::FindKey(const std::string& key) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    const std::string& search = key;
    const std::size_t n = std::min(key.size(), m_keyLength);
    std::vector<PathStep>& path = m_scratchPath;
    rc = SeekWith([&](const Entry& e) { return CompareKeys(e.key, search, n) >= 0; }, path);
    if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
    if (rc == XB_EOF) {
        ClearPosition();
        m_pastEnd = true;
        return XB_EOF;
    }
    if (rc != XB_NO_ERROR) return rc;
    rc = SettleOn(path);
    if (rc != XB_NO_ERROR) return rc;
    return CompareKeys(m_posKey, search, n) == 0 ? XB_FOUND : XB_NOT_FOUND;
}

int xbNdx::SeekKey(const std::string& key) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    const std::size_t n = std::min(key.size(), m_keyLength);
    std::vector<PathStep>& path = m_scratchPath;
    rc = SeekWith([&](const Entry& e) { return CompareKeys(e.key, key, n) >= 0; }, path);
    if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
    if (rc != XB_NO_ERROR) return rc;
    const Node* leaf = nullptr;
    rc = LoadNode(path.back().node, leaf);
    if (rc != XB_NO_ERROR) return rc;
    return CompareKeys(leaf->entries[path.back().slot].key, key, n) == 0 ? XB_FOUND : XB_NOT_FOUND;
}

void xbNdx::CollectLeaves(const std::vector<PathStep>& path, LeafBatch& batch) {
    struct Quiet {
        bool& flag;
        ~Quiet() { flag = false; }
    } quiet{m_quietFailures};
    m_quietFailures = true;
    const std::size_t parentDepth = path.size() - 1;
    std::vector<PathStep> ahead(path.begin(), path.end() - 1);
    // At most as many parents as leaves wanted: parents whose children are all in the
    // cache, or are no nodes, add none.
    for (std::size_t parents = 0; parents < batch.want; ++parents) {
        const Node* parent = nullptr;
        if (LoadNode(ahead.back().node, parent) != XB_NO_ERROR || parent->leaf) return;
        for (std::size_t slot = ahead.back().slot; slot <= parent->entries.size(); ++slot) {
            if (batch.numbers.size() >= batch.want) return;
            const std::uint32_t child = ChildAt(*parent, slot);
            // Children in the cache are visited there; one that is no node is
            // reported when the walk reaches it.
            if (child == 0 || child >= m_nodeCount || m_cache.count(child) != 0) continue;
            batch.numbers.push_back(child);
        }
        // On to the next node at the parent's depth: up, then down its leftmost side.
        ahead.back().slot = parent->entries.size();
        std::uint32_t next = 0;
        if (NextChildUp(ahead, next) != XB_NO_ERROR) return;
        for (;;) {
            if (ahead.size() >= static_cast<std::size_t>(kMaxDepth)) return;
            ahead.push_back({next, 0});
            if (ahead.size() >= parentDepth) break;
            const Node* node = nullptr;
            if (LoadNode(next, node) != XB_NO_ERROR || node->leaf) return;
            next = ChildAt(*node, 0);
        }
    }
}

int xbNdx::BatchLeafBytes(const std::vector<PathStep>& path, LeafBatch& batch, const char*& bytes) {
    const std::uint32_t number = path.back().node;
    long at = batch.Find(number);
    if (at < 0) {
        batch.Clear();
        CollectLeaves(path, batch);
        std::sort(batch.numbers.begin(), batch.numbers.end());
        batch.numbers.erase(std::unique(batch.numbers.begin(), batch.numbers.end()),
                            batch.numbers.end());
        batch.want = std::min(batch.want * 2, kMostBatch);
        batch.whole.assign(batch.numbers.size(), 0);
        batch.bytes.resize(batch.numbers.size() * m_nodeSize);
        // One piece per run of following nodes, cut at kPieceBytes.
        const std::size_t mostNodes = std::max<std::size_t>(1, kPieceBytes / m_nodeSize);
        batch.pieces.clear();
        for (std::size_t i = 0; i < batch.numbers.size();) {
            std::size_t j = i + 1;
            while (j < batch.numbers.size() && j - i < mostNodes &&
                   batch.numbers[j] == batch.numbers[j - 1] + 1)
                ++j;
            xbdetail::ParallelReads::Piece piece;
            piece.offset = static_cast<std::uint64_t>(batch.numbers[i]) * m_nodeSize;
            piece.out = &batch.bytes[i * m_nodeSize];
            piece.size = (j - i) * m_nodeSize;
            batch.pieces.push_back(piece);
            i = j;
        }
        const bool shared = batch.pieces.size() >= kLeastPiecesForHelpers &&
                            batch.leavesRead >= kLeavesBeforeHelpers;
        batch.leavesRead += batch.numbers.size();
        if (shared && !batch.readers) {
            const unsigned helpers = xbdetail::ParallelReads::HelpersForThisMachine();
            if (helpers > 0)
                batch.readers = std::make_unique<xbdetail::ParallelReads>(*m_file, helpers);
        }
        if (shared && batch.readers) {
            batch.readers->ReadAll(batch.pieces);
        } else {
            for (auto& piece : batch.pieces)
                piece.failed = !m_file->ReadShared(piece.offset, piece.out, piece.size, piece.got);
        }
        for (const auto& piece : batch.pieces) {
            if (piece.failed) continue;
            const std::size_t first =
                static_cast<std::size_t>(piece.out - batch.bytes.data()) / m_nodeSize;
            for (std::size_t k = 0; k < piece.got / m_nodeSize; ++k) batch.whole[first + k] = 1;
        }
        at = batch.Find(number);
    }
    // A node the batch could not read whole, or that is no node, is read alone, which
    // reports why.
    if (at < 0 || !batch.whole[static_cast<std::size_t>(at)]) {
        const int rc = ReadNodeBytes(number, m_nodeBytes);
        bytes = m_nodeBytes.data();
        return rc;
    }
    bytes = batch.bytes.data() + static_cast<std::size_t>(at) * m_nodeSize;
    return XB_NO_ERROR;
}

int xbNdx::VisitKeys(const std::string& from,
                     const std::function<bool(std::string_view, std::uint32_t)>& visit) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    const std::size_t n = std::min(from.size(), m_keyLength);
    // A path of its own: the position and the scratch path of the stepping calls stay.
    std::vector<PathStep> path;
    rc = SeekWith([&](const Entry& e) { return CompareKeys(e.key, from, n) >= 0; }, path);
    if (rc != XB_NO_ERROR) return rc;
    const Node* first = nullptr;
    rc = LoadNode(path.back().node, first);
    if (rc != XB_NO_ERROR) return rc;
    for (std::size_t slot = path.back().slot; slot < first->entries.size(); ++slot)
        if (!visit(first->entries[slot].key, first->entries[slot].record)) return XB_NO_ERROR;
    // The last pair visited, against which each next leaf's first pair is checked: a
    // child pointer that leads to a wrong subtree shows as pairs out of order.
    std::string lastKey;
    std::uint32_t lastRecord = 0;
    if (!first->entries.empty()) {
        lastKey = first->entries.back().key;
        lastRecord = first->entries.back().record;
    }
    auto follows = [&](std::uint32_t number, const char* key, std::uint32_t record,
                       const char* endKey, std::uint32_t endRecord) {
        if (!lastKey.empty()) {
            const int c = std::memcmp(key, lastKey.data(), m_keyLength);
            if (c < 0 || (c == 0 && record <= lastRecord))
                return Fail(XB_INVALID_NODELINK,
                            "index node " + std::to_string(number) + " of " + BaseName(m_name) +
                                ".ndx is out of order with the leaf before it");
        }
        lastKey.assign(endKey, m_keyLength);
        lastRecord = endRecord;
        return XB_NO_ERROR;
    };
    // The node just pushed on `path` against the separators of the node above it.
    auto within = [&](std::uint32_t number, const Pair& first, const Pair& last) {
        const PathStep& above = path[path.size() - 2];
        const Node* parent = nullptr;
        const int loaded = LoadNode(above.node, parent);
        if (loaded != XB_NO_ERROR) return loaded;
        return WithinParent(number, first, last, *parent, above.slot);
    };
    // Every leaf lies as deep as the first: the leaves that follow are read a batch
    // at a time, on several threads once the walk is long.
    const std::size_t leafDepth = path.size();
    LeafBatch batch;
    // The leaves after the first are visited on their bytes as read, once each, and not
    // kept: a walk over many leaves neither decodes their keys nor pushes the interior
    // nodes, which every later search needs, out of the cache. A leaf in the cache is
    // visited there, since it may be newer than the file.
    for (std::uint32_t leaves = 0;; ++leaves) {
        if (leaves > m_nodeCount)
            return Fail(XB_INVALID_NODELINK,
                        "index " + BaseName(m_name) + ".ndx: its nodes form a loop");
        // Between leaves the path holds node numbers only, so a cache grown past its
        // bound can be emptied as between operations.
        rc = CheckReady();
        if (rc != XB_NO_ERROR) return rc;
        // An emptied cache had its changed nodes written first: the batch read before
        // may hold their older bytes.
        if (m_cache.empty()) batch.Clear();
        // Up to the lowest node with a child after the one walked, then down the
        // leftmost side of that child to its first leaf.
        path.pop_back();
        std::uint32_t child = 0;
        rc = NextChildUp(path, child);
        if (rc == XB_EOF) return XB_NO_ERROR;
        if (rc != XB_NO_ERROR) return rc;
        for (;;) {
            if (path.size() >= static_cast<std::size_t>(kMaxDepth)) return TooDeep();
            rc = PointsBack(path, child);
            if (rc != XB_NO_ERROR) return rc;
            path.push_back({child, 0});
            const Node* node = nullptr;
            auto cached = m_cache.find(child);
            if (cached != m_cache.end()) {
                node = &cached->second;
            } else {
                const char* b = nullptr;
                if (path.size() == leafDepth) {
                    rc = BatchLeafBytes(path, batch, b);
                } else {
                    rc = ReadNodeBytes(child, m_nodeBytes);
                    b = m_nodeBytes.data();
                }
                if (rc != XB_NO_ERROR) return rc;
                if (IsLeafBytes(b)) {
                    if (path.size() != leafDepth) return LeafAtWrongDepth(child);
                    rc = CheckNodeBytes(child, b);
                    if (rc != XB_NO_ERROR) return rc;
                    const std::uint32_t count = Get32(b);
                    if (count == 0 && EmptyLeavesAreDamage()) return EmptyLeafBelowRoot(child);
                    if (count > 0) {
                        const char* e0 = b + EntryOffset(0, m_keyLength);
                        const char* en = b + EntryOffset(count - 1, m_keyLength);
                        rc = within(child, {e0 + kKeyOffset, Get32(e0 + kRecordOffset)},
                                    {en + kKeyOffset, Get32(en + kRecordOffset)});
                        if (rc == XB_NO_ERROR)
                            rc = follows(child, e0 + kKeyOffset, Get32(e0 + kRecordOffset),
                                         en + kKeyOffset, Get32(en + kRecordOffset));
                        if (rc != XB_NO_ERROR) return rc;
                    }
                    for (std::uint32_t i = 0; i < count; ++i) {
                        const char* e = b + EntryOffset(i, m_keyLength);
                        if (!visit(std::string_view(e + kKeyOffset, m_keyLength),
                                   Get32(e + kRecordOffset)))
                            return XB_NO_ERROR;
                    }
                    break;
                }
                rc = DecodeNode(child, b, node);
                if (rc != XB_NO_ERROR) return rc;
            }
            if (!node->entries.empty()) {
                const Entry& first = node->entries.front();
                const Entry& last = node->entries.back();
                rc =
                    within(child, {first.key.data(), first.record}, {last.key.data(), last.record});
                if (rc != XB_NO_ERROR) return rc;
            }
            if (node->leaf) {
                if (path.size() != leafDepth) return LeafAtWrongDepth(child);
                if (node->entries.empty() && EmptyLeavesAreDamage())
                    return EmptyLeafBelowRoot(child);
                if (!node->entries.empty()) {
                    const Entry& e0 = node->entries.front();
                    const Entry& en = node->entries.back();
                    rc = follows(child, e0.key.data(), e0.record, en.key.data(), en.record);
                    if (rc != XB_NO_ERROR) return rc;
                }
                for (const Entry& e : node->entries)
                    if (!visit(e.key, e.record)) return XB_NO_ERROR;
                break;
            }
            child = ChildAt(*node, 0);
        }
    }
}

int xbNdx::GetFirstKey() {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    std::vector<PathStep> path;
    rc = DescendLeftmost(m_root, path);
    if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
    if (rc == XB_EOF) ClearPosition();
    if (rc != XB_NO_ERROR) return rc;
    return SettleOn(path);
}

int xbNdx::GetLastKey() {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    std::vector<PathStep> path;
    rc = DescendRightmost(m_root, path);
    if (rc == XB_NO_ERROR) rc = StepBackward(path);
    if (rc == XB_BOF) {
        ClearPosition();
        return XB_EOF;
    }
    if (rc != XB_NO_ERROR) return rc;
    return SettleOn(path);
}

int xbNdx::GetNextKey() {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    if (m_pastEnd) return XB_EOF;
    if (!m_positioned) return GetFirstKey();
    // Stepped on a copy in a kept vector: a step that fails keeps the position.
    std::vector<PathStep>& path = m_scratchPath;
    if (m_posVersion != m_version) {
        // The tree changed since the position was taken: find the pair again. If it is
        // gone, the first greater pair is already the next one.
        rc = SeekPair(m_posKey, m_posRecord, path);
        if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
        if (rc == XB_NO_ERROR) {
            const Node* leaf = nullptr;
            rc = LoadNode(path.back().node, leaf);
            if (rc == XB_NO_ERROR) {
                const Entry& e = leaf->entries[path.back().slot];
                if (e.record == m_posRecord && e.key == m_posKey) rc = StepForward(path);
            }
        }
    } else {
        path = m_path;
        rc = StepForward(path);
    }
    if (rc == XB_EOF) {
        ClearPosition();
        m_pastEnd = true;
        return XB_EOF;
    }
    if (rc != XB_NO_ERROR) return rc;
    return SettleOn(path);
}

int xbNdx::GetPrevKey() {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    if (m_pastEnd) return GetLastKey();
    if (!m_positioned) return XB_BOF;
    std::vector<PathStep> path;
    if (m_posVersion != m_version) {
        rc = SeekPair(m_posKey, m_posRecord, path);
    } else {
        path = m_path;
    }
    if (rc == XB_NO_ERROR) rc = StepBackward(path);
    if (rc != XB_NO_ERROR) return rc;  // XB_BOF keeps the position where it was
    return SettleOn(path);
}

// ---------------------------------------------------------------------------------------
// Changes

int xbNdx::KeyTakenByOther(const std::string& key, std::uint32_t selfRecord, bool& taken) {
    taken = false;
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    std::vector<PathStep> path;
    rc = SeekPair(key, 0, path);
    if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
    while (rc == XB_NO_ERROR) {
        const Node* leaf = nullptr;
        rc = LoadNode(path.back().node, leaf);
        if (rc != XB_NO_ERROR) return rc;
        const Entry& e = leaf->entries[path.back().slot];
        if (e.key != key) return XB_NO_ERROR;
        if (e.record != selfRecord) {
            taken = true;
            return XB_NO_ERROR;
        }
        rc = StepForward(path);
    }
    return rc == XB_EOF ? XB_NO_ERROR : rc;
}

int xbNdx::AddKey(const std::string& key, std::uint32_t recNo) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    std::vector<PathStep> path;
    rc = SeekPair(key, recNo, path);
    if (rc != XB_NO_ERROR) return rc;
    ++m_version;
    // Nodes are changed in the cache and written from there; a failed write empties the
    // cache, so memory never runs ahead of the file.
    std::uint32_t number = path.back().node;
    Node* node = &m_cache[number];
    node->entries.insert(node->entries.begin() + static_cast<long>(path.back().slot),
                         Entry{0, recNo, key});
    if (node->entries.size() <= m_maxKeys) return StoreCached(number);

    // Split the leaf: the right half moves to a new node.
    std::size_t mid = node->entries.size() / 2;
    Node right;
    right.leaf = true;
    right.entries.assign(std::make_move_iterator(node->entries.begin() + static_cast<long>(mid)),
                         std::make_move_iterator(node->entries.end()));
    node->entries.resize(mid);
    Entry separator{number, node->entries.back().record, node->entries.back().key};
    std::uint32_t rightNo = 0;
    rc = AllocateNode(std::move(right), rightNo);
    if (rc == XB_NO_ERROR) rc = StoreCached(number);
    if (rc != XB_NO_ERROR) return rc;

    for (std::size_t level = path.size() - 1; level-- > 0;) {
        std::uint32_t parentNo = path[level].node;
        Node* parent = &m_cache[parentNo];
        std::size_t slot = path[level].slot;
        // The child at slot (now the left half) keeps its place behind the new separator;
        // the pointer that followed it now leads to the right half.
        if (slot < parent->entries.size())
            parent->entries[slot].child = rightNo;
        else
            parent->rightChild = rightNo;
        parent->entries.insert(parent->entries.begin() + static_cast<long>(slot),
                               std::move(separator));
        if (parent->entries.size() <= m_maxKeys) return StoreCached(parentNo);

        std::size_t m = parent->entries.size() / 2;
        Node upper;
        upper.leaf = false;
        upper.entries.assign(
            std::make_move_iterator(parent->entries.begin() + static_cast<long>(m) + 1),
            std::make_move_iterator(parent->entries.end()));
        upper.rightChild = parent->rightChild;
        separator = Entry{parentNo, parent->entries[m].record, parent->entries[m].key};
        parent->rightChild = parent->entries[m].child;
        parent->entries.resize(m);
        rc = AllocateNode(std::move(upper), rightNo);
        if (rc == XB_NO_ERROR) rc = StoreCached(parentNo);
        if (rc != XB_NO_ERROR) return rc;
    }
    // The root split: a new root over the two halves.
    Node root;
    root.leaf = false;
    root.entries.push_back(std::move(separator));
    root.rightChild = rightNo;
    std::uint32_t rootNo = 0;
    rc = AllocateNode(std::move(root), rootNo);
    if (rc != XB_NO_ERROR) return rc;
    m_root = rootNo;
    return XB_NO_ERROR;
}

int xbNdx::DeleteKey(const std::string& key, std::uint32_t recNo) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    std::vector<PathStep> path;
    rc = SeekPair(key, recNo, path);
    if (rc != XB_NO_ERROR) return rc;
    const Node* found = nullptr;
    rc = LoadNode(path.back().node, found);
    if (rc != XB_NO_ERROR) return rc;
    std::size_t slot = path.back().slot;
    if (slot >= found->entries.size() || found->entries[slot].record != recNo ||
        found->entries[slot].key != key) {
        // The index lacks a key its table has: it disagrees with the table, so it stays
        // marked incomplete and is rebuilt at its next open.
        m_damaged = true;
        (void)MarkIncompleteForce();
        return XB_NO_ERROR;
    }
    ++m_version;
    Node* node = &m_cache[path.back().node];
    node->entries.erase(node->entries.begin() + static_cast<long>(slot));
    rc = StoreCached(path.back().node);
    if (rc != XB_NO_ERROR || !node->entries.empty() || path.size() == 1) return rc;
    // A leaf left without pairs is taken out of its parent, so that a leaf below the
    // root always holds pairs and an empty one there is damage. The separators left
    // around the removed child only widen its neighbour's range, which stays a bound.
    for (std::size_t level = path.size() - 1; level-- > 0;) {
        const std::uint32_t parentNo = path[level].node;
        Node* parent = &m_cache[parentNo];
        const std::size_t at = path[level].slot;
        if (parent->entries.empty()) continue;  // its only child went: it goes too
        if (at < parent->entries.size()) {
            parent->entries.erase(parent->entries.begin() + static_cast<long>(at));
        } else {
            parent->rightChild = parent->entries.back().child;
            parent->entries.pop_back();
        }
        return StoreCached(parentNo);
    }
    // The last pair of the tree went: the root is an empty leaf again.
    Node& root = m_cache[m_root];
    root = Node{};
    return StoreCached(m_root);
}

int xbNdx::MarkFoundDamaged() {
    if (!IsOpen()) return XB_NOT_OPEN;
    m_damaged = true;
    return MarkIncompleteForce();
}

int xbNdx::MarkFileForRebuild(const std::string& name) {
    if (IsOpen()) return Fail(XB_ALREADY_OPEN, "index " + BaseName(m_name) + ".ndx is open");
    if (m_dbf == nullptr || !m_dbf->IsOpen())
        return Fail(XB_NOT_OPEN, "index " + BaseName(name) + ".ndx needs an open table");
    const std::string path = xbExistingFileName(name + ".ndx", nullptr);
    auto f = std::make_unique<xbdetail::File>();
    if (!f->OpenExisting(path) || f->ReadOnly())
        return Fail(XB_OPEN_ERROR, "cannot write index " + BaseName(name) + ".ndx");
    m_file = std::move(f);
    m_name = name;
    // Only a file whose definition reads is marked: the rebuild takes its key from there.
    int rc = ReadHeader();
    if (rc == XB_NO_ERROR || rc == XB_INVALID_NODE_NO) {
        const unsigned char mark = 1;
        rc = m_file->WriteAt(kIncompleteFlagOffset, &mark, 1)
                 ? XB_NO_ERROR
                 : Fail(XB_WRITE_ERROR, "cannot write the header of index " + BaseName(name) +
                                            ".ndx: " + xbdetail::ErrnoText(m_file->Error()));
    }
    m_file.reset();
    m_incomplete = false;
    return rc;
}

int xbNdx::MarkIncompleteForce() {
    if (!IsOpen() || m_file->ReadOnly()) return XB_NO_ERROR;
    m_incomplete = true;
    return WriteHeader();
}

// ---------------------------------------------------------------------------------------
// Rebuild and check

int xbNdx::BuildFromTable(xbStatusCallback status, bool checkUnique) {
    struct Pair {
        std::string key;
        std::uint32_t record;
    };
    std::vector<Pair> pairs;
    const bool skipDeleted = m_dbf->GetRealDelete();
    const long total = m_dbf->PhysicalNoOfRecords();
    const long step = std::max<long>(1, total / 100);
    pairs.reserve(static_cast<std::size_t>(total));
    int rc = m_dbf->ScanRecords([&](std::uint32_t recNo, const char* bytes) {
        if (!(skipDeleted && bytes[0] == '*')) pairs.push_back({m_expression->KeyOf(bytes), recNo});
        if (status != nullptr && static_cast<long>(recNo) % step == 0 &&
            static_cast<long>(recNo) != total)
            status(static_cast<long>(recNo), total);
    });
    if (rc != XB_NO_ERROR) return Fail(rc, m_dbf->GetLastErrorText());
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        int c = a.key.compare(b.key);
        return c < 0 || (c == 0 && a.record < b.record);
    });
    if (checkUnique && m_unique) {
        for (std::size_t i = 1; i < pairs.size(); ++i)
            if (pairs[i].key == pairs[i - 1].key)
                return Fail(XB_KEY_NOT_UNIQUE,
                            "records " + std::to_string(pairs[i - 1].record) + " and " +
                                std::to_string(pairs[i].record) + " have the same key \"" +
                                pairs[i].key + "\" for unique index " + BaseName(m_name) + ".ndx");
    }

    m_incomplete = true;
    m_format = kFormatNoEmptyLeaves;
    rc = WriteHeader();
    if (rc != XB_NO_ERROR) return rc;
    m_cache.clear();
    m_dirty.clear();
    ClearPosition();
    ++m_version;

    // Leaves filled in order, then each level above them, written in one pass.
    struct Built {
        std::uint32_t node;
        std::uint32_t record;
        std::string key;
    };
    std::vector<Built> level;
    std::string out;
    std::uint32_t next = 1;
    auto emit = [&](const Node& node) {
        out += EncodeNode(node);
        return next++;
    };
    std::size_t i = 0;
    do {
        Node leaf;
        leaf.leaf = true;
        std::size_t end = std::min(pairs.size(), i + m_maxKeys);
        for (; i < end; ++i) leaf.entries.push_back({0, pairs[i].record, pairs[i].key});
        Built b{0, 0, std::string(m_keyLength, '\0')};
        if (!leaf.entries.empty()) {
            b.record = leaf.entries.back().record;
            b.key = leaf.entries.back().key;
        }
        b.node = emit(leaf);
        level.push_back(b);
    } while (i < pairs.size());
    while (level.size() > 1) {
        std::vector<Built> above;
        for (std::size_t j = 0; j < level.size();) {
            std::size_t end = std::min(level.size(), j + m_maxKeys + 1);
            Node node;
            node.leaf = false;
            for (std::size_t k = j; k + 1 < end; ++k)
                node.entries.push_back({level[k].node, level[k].record, level[k].key});
            node.rightChild = level[end - 1].node;
            above.push_back({emit(node), level[end - 1].record, level[end - 1].key});
            j = end;
        }
        level.swap(above);
    }
    if (status != nullptr) status(total, total);
    if (!m_file->WriteAt(m_nodeSize, out.data(), out.size())) {
        m_damaged = true;
        return Fail(XB_WRITE_ERROR, "cannot write index " + BaseName(m_name) +
                                        ".ndx: " + xbdetail::ErrnoText(m_file->Error()));
    }
    m_root = level.front().node;
    m_nodeCount = next;
    m_damaged = false;
    // Built from the table as it is now; while the table is mid-change the mark stays
    // until its flush, since later changes of this change reach the index unmarked.
    m_incomplete = m_dbf->InChange();
    rc = WriteHeader();
    // Cut the old tree's tail only once the header no longer counts it.
    if (rc == XB_NO_ERROR && !m_file->Truncate(static_cast<std::uint64_t>(next) * m_nodeSize)) {
        m_damaged = true;
        return Fail(XB_WRITE_ERROR, "cannot shorten index " + BaseName(m_name) +
                                        ".ndx: " + xbdetail::ErrnoText(m_file->Error()));
    }
    return rc;
}

int xbNdx::ReIndex(xbStatusCallback status) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    if (m_file->ReadOnly())
        return Fail(XB_WRITE_ERROR, "index " + BaseName(m_name) + ".ndx is open read-only");
    return BuildFromTable(status, false);
}

bool xbNdx::HasFormatMark() const {
    return m_format != kFormatEmptiedLeaves;
}

struct xbNdx::Pruning {
    std::vector<std::uint32_t> path;  // the interior nodes above the node walked
    std::size_t leafDepth = 0;        // the first leaf's
    long pairs = 0;
    std::uint32_t leaves = 0;
    const std::function<bool(long)>* goOn = nullptr;
    bool stopped = false;

    // The file as ReadInFileOrder found it, by node number: what the walk needs of each
    // node, so that it reads nothing itself.
    struct NodeRead {
        bool read = false;  // false: the node's bytes could not be read
        bool leaf = false;
        int checked = XB_NO_ERROR;  // CheckNodeBytes (an interior node's: DecodeNode)
        std::uint32_t count = 0;    // a leaf's pairs
        std::uint32_t firstRecord = 0;
        std::uint32_t lastRecord = 0;
        const char* at = nullptr;  // a leaf's first and last keys, in `kept`
    };
    std::vector<NodeRead> nodes;
    long pairsRead = 0;  // in every leaf of the file
    std::uint32_t leavesRead = 0;
    // Blocks filled one after the other and never moved, so that `at` stays valid and
    // the memory is what is kept, without a growing buffer's spare room.
    std::vector<std::unique_ptr<char[]>> kept;
    std::size_t keptFree = 0;  // bytes left in the last block

    char* Keep(std::size_t size) {
        if (size > keptFree) {
            kept.emplace_back(new char[kKeptBlockBytes]);
            keptFree = kKeptBlockBytes;
        }
        char* at = kept.back().get() + (kKeptBlockBytes - keptFree);
        keptFree -= size;
        return at;
    }
};

// Reads the tree's nodes in file order, in pieces of many nodes, for the walk that
// follows: a walk in key order reads its nodes scattered over the file, one at a time,
// which on a cold disk takes several times as long as reading the file through.
// Interior nodes (one node in a hundred to one in ten, as keys are short or long) go
// into the node cache, decoded, as the walk would put them there; of a leaf only what
// the walk uses is kept: its check, its pair count and its first and last pairs, about a
// tenth of the leaf for keys of 200 bytes, given back before the writes.
int xbNdx::ReadInFileOrder(Pruning& walk) {
    walk.nodes.assign(m_nodeCount, Pruning::NodeRead{});
    const std::size_t perPiece = std::max<std::size_t>(1, kFileOrderPieceBytes / m_nodeSize);
    std::string piece(perPiece * m_nodeSize, '\0');
    const long records = m_dbf->NoOfRecords();
    for (std::uint32_t first = 1; first < m_nodeCount;) {
        const std::uint32_t count =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(perPiece, m_nodeCount - first));
        std::size_t got = 0;
        std::uint32_t leaves = 0;
        // A piece that cannot be read leaves its nodes unread: the walk fails on the ones
        // it meets, as its own read of them would.
        if (!m_file->ReadAt(static_cast<std::uint64_t>(first) * m_nodeSize, &piece[0],
                            count * m_nodeSize, got))
            got = 0;
        for (std::uint32_t i = 0; i < count && (i + 1) * m_nodeSize <= got; ++i) {
            const char* b = piece.data() + i * m_nodeSize;
            Pruning::NodeRead& node = walk.nodes[first + i];
            node.read = true;
            if (!IsLeafBytes(b)) {
                // Into the cache, where the walk would have put it (a node already there
                // is the one the walk takes); a node that fails its check keeps the code.
                const Node* decoded = nullptr;
                if (m_cache.count(first + i) == 0) node.checked = DecodeNode(first + i, b, decoded);
                continue;
            }
            node.leaf = true;
            ++leaves;
            node.checked = CheckNodeBytes(first + i, b);
            if (node.checked != XB_NO_ERROR) continue;
            node.count = Get32(b);
            if (node.count == 0) continue;
            const char* firstEntry = b + EntryOffset(0, m_keyLength);
            const char* lastEntry = b + EntryOffset(node.count - 1, m_keyLength);
            node.firstRecord = Get32(firstEntry + kRecordOffset);
            node.lastRecord = Get32(lastEntry + kRecordOffset);
            char* keys = walk.Keep(2 * m_keyLength);
            std::memcpy(keys, firstEntry + kKeyOffset, m_keyLength);
            std::memcpy(keys + m_keyLength, lastEntry + kKeyOffset, m_keyLength);
            node.at = keys;
            walk.pairsRead += node.count;
        }
        first += count;
        // Asked as often as the walk asks, by the leaves read: a small index asks nothing.
        const std::uint32_t asked = walk.leavesRead / kLeavesPerProgress;
        walk.leavesRead += leaves;
        if (walk.leavesRead / kLeavesPerProgress != asked &&
            !(*walk.goOn)(std::min(walk.pairsRead, records))) {
            walk.stopped = true;
            return XB_NO_ERROR;
        }
    }
    return XB_NO_ERROR;
}

// A leaf of the walk: `leaf` holds its first and last pairs (none when it is empty).
int xbNdx::PrunedLeaf(std::uint32_t number, const Node& leaf, const Node* parent, std::size_t slot,
                      Pruning& walk, bool& kept) {
    const std::size_t depth = walk.path.size() + 1;
    if (walk.leafDepth == 0) walk.leafDepth = depth;
    if (depth != walk.leafDepth) return LeafAtWrongDepth(number);
    if (++walk.leaves > m_nodeCount)
        return Fail(XB_INVALID_NODELINK,
                    "index " + BaseName(m_name) + ".ndx: its nodes form a loop");
    if (parent != nullptr && !leaf.entries.empty()) {
        const Entry& first = leaf.entries.front();
        const Entry& last = leaf.entries.back();
        const int rc = WithinParent(number, {first.key.data(), first.record},
                                    {last.key.data(), last.record}, *parent, slot);
        if (rc != XB_NO_ERROR) return rc;
    }
    kept = !leaf.entries.empty() || parent == nullptr;
    // The file is read: the walk stands at the end of the progress the read gave.
    if (walk.leaves % kLeavesPerProgress == 0 &&
        !(*walk.goOn)(std::min(std::max(walk.pairs, walk.pairsRead), m_dbf->NoOfRecords())))
        walk.stopped = true;
    return XB_NO_ERROR;
}

int xbNdx::PruneEmptyLeaves(std::uint32_t number, const Node* parent, std::size_t slot,
                            Pruning& walk, bool& kept) {
    kept = true;
    if (walk.path.size() >= static_cast<std::size_t>(kMaxDepth)) return TooDeep();
    for (std::uint32_t above : walk.path)
        if (above == number)
            return Fail(XB_INVALID_NODELINK,
                        "index " + BaseName(m_name) + ".ndx: its nodes form a loop");
    const Node* node = nullptr;
    auto cached = m_cache.find(number);
    if (cached != m_cache.end()) {
        node = &cached->second;
    } else {
        // The node as ReadInFileOrder read it, with the failures a read of it here gives.
        if (number == 0 || number >= m_nodeCount)
            return Fail(XB_INVALID_NODE_NO, "index node " + std::to_string(number) +
                                                " is past the end of " + BaseName(m_name) + ".ndx");
        const Pruning::NodeRead& read = walk.nodes[number];
        if (!read.read)
            return Fail(XB_READ_ERROR, "cannot read index node " + std::to_string(number) + " of " +
                                           BaseName(m_name) + ".ndx");
        // An interior node went into the cache as it was read, unless its check failed.
        if (!read.leaf)
            return read.checked != XB_NO_ERROR
                       ? read.checked
                       : Fail(XB_READ_ERROR, "index node " + std::to_string(number) + " of " +
                                                 BaseName(m_name) + ".ndx left the cache");
        // Leaves are counted on their first and last pairs and not kept: they are most of
        // the file.
        if (read.checked != XB_NO_ERROR) return read.checked;
        Node leaf;
        if (read.count > 0) {
            leaf.entries.push_back({0, read.firstRecord, std::string(read.at, m_keyLength)});
            leaf.entries.push_back(
                {0, read.lastRecord, std::string(read.at + m_keyLength, m_keyLength)});
        }
        walk.pairs += read.count;
        return PrunedLeaf(number, leaf, parent, slot, walk, kept);
    }
    if (node->leaf) {
        walk.pairs += static_cast<long>(node->entries.size());
        return PrunedLeaf(number, *node, parent, slot, walk, kept);
    }
    if (parent != nullptr && !node->entries.empty()) {
        const Entry& first = node->entries.front();
        const Entry& last = node->entries.back();
        const int rc = WithinParent(number, {first.key.data(), first.record},
                                    {last.key.data(), last.record}, *parent, slot);
        if (rc != XB_NO_ERROR) return rc;
    }
    // A copy: the walk below adds nodes to the cache.
    const Node interior = *node;
    std::vector<std::size_t> keptSlots;
    walk.path.push_back(number);
    for (std::size_t i = 0; i <= interior.entries.size(); ++i) {
        bool childKept = true;
        const int rc = PruneEmptyLeaves(ChildAt(interior, i), &interior, i, walk, childKept);
        if (rc != XB_NO_ERROR || walk.stopped) return rc;
        if (childKept) keptSlots.push_back(i);
    }
    walk.path.pop_back();
    kept = !keptSlots.empty();
    if (!kept || keptSlots.size() == interior.entries.size() + 1) return XB_NO_ERROR;
    // The children kept, each behind the separator it had; the last one becomes the
    // rightmost child, and the separators of the children taken out go with them (they
    // only widened a neighbour's range).
    Node out;
    out.leaf = false;
    for (std::size_t j = 0; j + 1 < keptSlots.size(); ++j) {
        const Entry& separator = interior.entries[keptSlots[j]];
        out.entries.push_back({ChildAt(interior, keptSlots[j]), separator.record, separator.key});
    }
    out.rightChild = ChildAt(interior, keptSlots.back());
    return StoreNode(number, std::move(out));
}

int xbNdx::UpgradeFormat(const std::function<bool(long)>& goOn, bool& stopped) {
    stopped = false;
    int rc = CheckReady();
    if (rc != XB_NO_ERROR || HasFormatMark() || m_file->ReadOnly()) return rc;
    // The walk reads the tree as it is: changed nodes reach the file first.
    rc = WriteBack();
    if (rc != XB_NO_ERROR) return rc;
    Pruning walk;
    walk.goOn = &goOn;
    bool kept = true;
    {
        // Damage met here is no failure: the table rebuilds the index.
        struct Quiet {
            bool& flag;
            ~Quiet() { flag = false; }
        } quiet{m_quietFailures};
        m_quietFailures = true;
        rc = ReadInFileOrder(walk);
        if (rc == XB_NO_ERROR && !walk.stopped)
            rc = PruneEmptyLeaves(m_root, nullptr, 0, walk, kept);
    }
    // What was read goes before the writes and a rebuild need memory.
    std::vector<Pruning::NodeRead>().swap(walk.nodes);
    std::vector<std::unique_ptr<char[]>>().swap(walk.kept);
    if (walk.stopped) {
        m_cache.clear();
        m_dirty.clear();
        ClearPosition();
        stopped = true;
        return XB_NO_ERROR;
    }
    if (rc != XB_NO_ERROR || walk.pairs != m_dbf->NoOfRecords()) {
        m_cache.clear();
        m_dirty.clear();
        ClearPosition();
        return BuildFromTable(nullptr, false);
    }
    ++m_version;
    // A tree whose every leaf was emptied: the root is an empty leaf again.
    if (!kept) {
        rc = StoreNode(m_root, Node{});
        if (rc != XB_NO_ERROR) return rc;
    }
    if (m_dirty.empty()) {
        m_format = kFormatNoEmptyLeaves;
        rc = WriteHeader();
        if (rc != XB_NO_ERROR) m_format = kFormatEmptiedLeaves;
        return rc;
    }
    rc = MarkIncomplete();
    if (rc != XB_NO_ERROR) return rc;
    // The header that clears the incomplete mark carries the format mark: until it is
    // written, the next open rebuilds the index.
    m_format = kFormatNoEmptyLeaves;
    return MarkComplete();
}

int xbNdx::CheckSample(int pairs) {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    // Marked incomplete and not rebuilt: another process is changing the table, and
    // its pairs may lag behind the records for a moment.
    if (m_incomplete) return XB_NO_ERROR;
    const std::string file = BaseName(m_name) + ".ndx";
    const long records = m_dbf->PhysicalNoOfRecords();
    std::string bytes;
    std::string disagreement;
    // Only a definite disagreement counts: a pair whose record is there, live, and
    // has another key. Damaged nodes, pairs past the end and deleted records are
    // left to the reads that meet them, which report them in their own words.
    // Answers false to stop.
    auto agrees = [&](const std::vector<PathStep>& path) {
        const Node* leaf = nullptr;
        if (LoadNode(path.back().node, leaf) != XB_NO_ERROR) return false;
        const Entry e = leaf->entries[path.back().slot];
        if (e.record < 1 || static_cast<long>(e.record) > records) return true;
        if (m_dbf->ReadRecordBytes(e.record, bytes) != XB_NO_ERROR || bytes.empty() ||
            bytes[0] == '*')
            return true;
        if (m_expression->KeyOf(bytes.data()) == e.key) return true;
        disagreement = "index " + file + " holds the key \"" + e.key + "\" for record " +
                       std::to_string(e.record) + ", which has another";
        return false;
    };
    std::vector<PathStep> path;
    rc = DescendLeftmost(m_root, path);
    if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
    if (rc == XB_EOF) {
        // An empty index: right only for a table without live records.
        for (long r = 1; r <= records && r <= pairs; ++r) {
            if (m_dbf->ReadRecordBytes(static_cast<std::uint32_t>(r), bytes) != XB_NO_ERROR) break;
            if (!bytes.empty() && bytes[0] != '*')
                return Fail(XB_INVALID_NODELINK, "index " + file + " holds no keys for " +
                                                     std::to_string(records) + " records");
        }
        return XB_NO_ERROR;
    }
    for (int n = 0; n < pairs && rc == XB_NO_ERROR && agrees(path); ++n) rc = StepForward(path);
    if (disagreement.empty()) {
        path.clear();
        rc = DescendRightmost(m_root, path);
        if (rc == XB_NO_ERROR) rc = StepBackward(path);
        for (int n = 0; n < pairs && rc == XB_NO_ERROR && agrees(path); ++n)
            rc = StepBackward(path);
    }
    return disagreement.empty() ? XB_NO_ERROR : Fail(XB_INVALID_NODELINK, disagreement);
}

int xbNdx::CheckIndexIntegrity() {
    int rc = CheckReady();
    if (rc != XB_NO_ERROR) return rc;
    const std::string file = BaseName(m_name) + ".ndx";
    std::vector<PathStep> path;
    rc = DescendLeftmost(m_root, path);
    if (rc == XB_NO_ERROR) rc = NormalizeForward(path);
    long count = 0;
    std::string prevKey;
    std::uint32_t prevRecord = 0;
    std::string bytes;
    while (rc == XB_NO_ERROR) {
        const Node* leaf = nullptr;
        rc = LoadNode(path.back().node, leaf);
        if (rc != XB_NO_ERROR) return rc;
        const Entry e = leaf->entries[path.back().slot];
        if (count > 0) {
            int c = e.key.compare(prevKey);
            if (c < 0 || (c == 0 && e.record <= prevRecord))
                return Fail(XB_INVALID_NODELINK, "index " + file + " is out of order at record " +
                                                     std::to_string(e.record));
            if (c == 0 && m_unique)
                return Fail(XB_INVALID_NODELINK,
                            "unique index " + file + " holds the key \"" + e.key + "\" twice");
        }
        rc = m_dbf->ReadRecordBytes(e.record, bytes);
        if (rc != XB_NO_ERROR) return Fail(rc, m_dbf->GetLastErrorText());
        if (m_dbf->GetRealDelete() && bytes[0] == '*')
            return Fail(XB_INVALID_NODELINK,
                        "index " + file + " holds deleted record " + std::to_string(e.record));
        if (m_expression->KeyOf(bytes.data()) != e.key)
            return Fail(XB_INVALID_NODELINK, "index " + file + " holds the key \"" + e.key +
                                                 "\" for record " + std::to_string(e.record) +
                                                 ", which has another");
        ++count;
        prevKey = e.key;
        prevRecord = e.record;
        rc = StepForward(path);
    }
    if (rc != XB_EOF) return rc;
    long expected = m_dbf->NoOfRecords();
    if (count != expected)
        return Fail(XB_INVALID_NODELINK, "index " + file + " holds " + std::to_string(count) +
                                             " keys for " + std::to_string(expected) + " records");
    return XB_NO_ERROR;
}
