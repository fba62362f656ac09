// The records of a translation-memory archive and the two bit tries that index them: exact
// look-up, walking in key order, adding, updating and deleting records.
#include "engine/userdict/tbe_file.h"

#include <vector>

namespace {

// Indexes records by the bits of their normalised source text in two tries, forward and backward,
// where a node names one record and tests one bit. Bit indices grow on the way down, so a link to
// a node with an equal or smaller index leads upward and names the record where a walk ends. The
// record operations take the lock, and the writing ones first repair a marked archive; the Locked
// variants call one another under that lock. Adding searches first, since InsertNode needs the
// closest record reached. Deleting exchanges nodes until the doomed one holds its own upward link,
// then unlinks it.
constexpr TrieDirection kDirections[2] = {TrieDirection::kForward, TrieDirection::kBackward};

std::string UpperKey(const std::string& source) {
  std::string key = source;
  NormaliseText(key, true);
  return key;
}

}  // namespace

// A blank or overlong source leaves the record untouched. When only the translations are blank,
// the result is also false, but the source has been normalised and the translations trimmed by
// then.
bool TBE_File::PrepareRecord(TMARecord& record) {
  std::string source = record.sourceText;
  NormaliseText(source, false);
  if (source.empty() || source.size() > kMaxSourceLength) return false;
  record.sourceText = std::move(source);
  TrimText(record.translation23);
  TrimText(record.translation22);
  TrimText(record.translation21);
  return !record.translation23.empty() || !record.translation22.empty() || !record.translation21.empty();
}

// Walks down by the key's bits until a link leads upward; the walk is bounded by the number of
// nodes, so a damaged trie cannot make it loop.
TBE_File::DescendResult TBE_File::Descend(const std::string& key, TrieDirection direction) {
  DescendResult result;
  uint32_t current = header_.roots[static_cast<int>(direction)];
  if (current == 0) return result;
  uint32_t previous = 0, previousBit = 0;
  for (uint32_t steps = 0;; ++steps) {
    if (steps > NodeCount() + 1) Bad();
    Node node = ReadNode(current);
    // The root has no previous node, so it is never taken for an upward link. In a trie of one
    // node the leaf links to itself: on the second visit 65535 <= 65535 holds, and found and
    // lastDownward are both that node.
    if (previous != 0 && node.bitIndex <= previousBit) {
      result.found = current;
      result.lastDownward = previous;
      return result;
    }
    previous = current;
    previousBit = node.bitIndex;
    uint32_t next;
    // A leaf tests no bit, so its single non-null link is followed whichever side it is on.
    if (node.bitIndex == kLeafBit) {
      next = node.child[0] != 0 ? node.child[0] : node.child[1];
    } else {
      next = node.child[KeyBit(key, node.bitIndex, direction)];
    }
    if (next == 0) return result;
    current = next;
  }
}

// On a miss `closest` still holds the record the walk ended at, which InsertNode compares with the
// new key. It is left as it was when the text is blank or the trie is empty.
bool TBE_File::FindExactLocked(std::string& text, TMARecord& closest, TrieDirection direction) {
  NormaliseText(text, true);
  if (text.empty()) return false;
  DescendResult found = Descend(text, direction);
  if (found.found == 0) return false;
  ReadRecord(ReadNode(found.found).record, closest);
  // The walk looks only at the bits its nodes test, so a different key can end at the same node;
  // only the comparison of whole keys decides.
  return UpperKey(closest.sourceText) == text;
}

bool TBE_File::FindExact(std::string& text, TMARecord& closest, TrieDirection direction) {
  SharedFileLock lock(*this);
  return FindExactLocked(text, closest, direction);
}

// Starts an empty trie with one leaf that links to itself, so that Descend finds the record from
// the first look-up on.
void TBE_File::MakeHead(uint32_t block, TrieDirection direction) {
  uint32_t node = NewNodeFor(block);
  SetBlockNode(block, direction, node);
  TMARecord record;
  ReadRecord(block, record);
  Node head;
  head.record = block;
  head.bitIndex = kLeafBit;
  head.child[KeyBit(UpperKey(record.sourceText), 0, direction)] = node;
  WriteNode(node, head);
  SetRoot(direction, node);
}

// `newNode` must already name its block, and `closest` must be the record that a search for `key`
// in this same trie reached. The first bit where the two keys differ decides where the node goes,
// keeping bit indices growing downward.
void TBE_File::InsertNode(uint32_t newNode, const std::string& key, const TMARecord& closest, TrieDirection direction) {
  UpdateScope update(*this);
  int64_t differing = FirstDifferingBit(key, UpperKey(closest.sourceText), direction);
  // A negative result means the keys do not differ, and one key cannot have two nodes. The upper
  // bound keeps real bits apart from the leaf mark; a source of 4096 bytes has 32768 bits, well
  // below 65535.
  if (differing < 0 || differing >= kLeafBit) Bad();
  auto bit = static_cast<uint32_t>(differing);
  int side = KeyBit(key, bit, direction);
  uint32_t block = ReadNode(newNode).record;
  uint32_t root = header_.roots[static_cast<int>(direction)];
  Node top = ReadNode(root);
  // The new node goes above the root. With a single record the root is a leaf at 65535, so a
  // second key differing at bit 12 always lands here: its node tests bit 12, links to itself on
  // its own side and to the old root on the other.
  if (bit < top.bitIndex) {
    Node fresh;
    fresh.record = block;
    fresh.bitIndex = bit;
    fresh.child[side] = newNode;
    fresh.child[1 - side] = root;
    WriteNode(newNode, fresh);
    SetRoot(direction, newNode);
    WriteNodeParent(root, newNode);
    update.End();
    return;
  }
  uint32_t parent = root;
  Node node = top;
  for (uint32_t steps = 0; node.bitIndex != kLeafBit; ++steps) {
    if (steps > NodeCount()) Bad();
    uint32_t next = node.child[KeyBit(key, node.bitIndex, direction)];
    if (next == 0) Bad();  // only a leaf may have a null link
    Node child = ReadNode(next);
    // Stops above an upward link or a node testing a later bit. With bit 12 and a path testing 3,
    // 9 and 20, it stops at 9 and the new node goes between 9 and 20. A leaf is entered in spite
    // of its 65535, because it can take the new bit itself.
    if (child.bitIndex <= node.bitIndex || (child.bitIndex != kLeafBit && child.bitIndex > bit)) break;
    parent = next;
    node = child;
  }
  if (node.bitIndex != kLeafBit) {
    int parentSide = KeyBit(key, node.bitIndex, direction);
    uint32_t displaced = node.child[parentSide];
    Node fresh;
    fresh.record = block;
    fresh.parent = parent;
    fresh.bitIndex = bit;
    fresh.child[side] = newNode;
    fresh.child[1 - side] = displaced;
    WriteNode(newNode, fresh);
    node.child[parentSide] = newNode;
    WriteNode(parent, node);
    // The displaced link may lead upward, to a node whose parent has not changed; only a node now
    // below the new one gets it as parent.
    if (ReadNode(displaced).bitIndex > bit) WriteNodeParent(displaced, newNode);
  } else {
    // The old leaf starts testing the new bit and the new node becomes the leaf. MakeHead,
    // InsertNode and UnlinkNode leave a leaf linked to itself, so overwriting both links here
    // loses no other record.
    node.bitIndex = bit;
    node.child[0] = node.child[1] = parent;
    node.child[side] = newNode;
    WriteNode(parent, node);
    Node leaf;
    leaf.record = block;
    leaf.parent = parent;
    leaf.bitIndex = kLeafBit;
    leaf.child[0] = newNode;
    WriteNode(newNode, leaf);
  }
  update.End();
}

// The record after (far = 1) or before (far = 0) the given one in the forward trie's order.
bool TBE_File::Neighbour(TMARecord& record, int far) {
  int near = 1 - far;
  uint32_t x = record.forwardNode;
  DescendResult found = Descend(UpperKey(record.sourceText), TrieDirection::kForward);
  if (found.lastDownward == 0 || found.found != x) return false;
  uint32_t limit = NodeCount() + 1;
  // The answer below `holder`'s far link, or 0 when that link is null.
  auto beyond = [&](const Node& node) -> uint32_t {
    uint32_t link = node.child[far];
    if (link == 0) return 0;
    Node target = ReadNode(link);
    if (target.bitIndex <= node.bitIndex) return link;  // an upward link names the answer
    // Keeps to the near side until a link leads upward. If the far link of a node testing bit 3
    // goes down to one testing bit 7, whose near link names a node testing bit 1, then 1 <= 7 and
    // that node is the answer.
    Node currentNode = target;
    for (uint32_t steps = 0;; ++steps) {
      if (steps > limit) Bad();
      uint32_t down = currentNode.child[near];
      // Only a leaf has a null link; its other link then names the only record there.
      if (down == 0) return currentNode.child[far];
      Node downNode = ReadNode(down);
      if (downNode.bitIndex <= currentNode.bitIndex) return down;
      currentNode = downNode;
    }
  };
  uint32_t answer = 0;
  uint32_t current = found.lastDownward;
  Node node = ReadNode(current);
  if (node.child[near] == x) answer = beyond(node);
  for (uint32_t steps = 0; answer == 0; ++steps) {
    if (steps > limit) Bad();
    uint32_t parent = node.parent;
    if (parent == 0) return false;
    Node parentNode = ReadNode(parent);
    if (parentNode.child[near] == current && parentNode.child[far] != current) answer = beyond(parentNode);
    current = parent;
    node = parentNode;
  }
  ReadRecord(ReadNode(answer).record, record);
  return true;
}

bool TBE_File::NextRecord(TMARecord& record) {
  SharedFileLock lock(*this);
  // Working on a copy keeps the caller's record unchanged at the end of the order or when a read
  // throws.
  TMARecord copy = record;
  if (!Neighbour(copy, 1)) return false;
  record = std::move(copy);
  return true;
}

bool TBE_File::PreviousRecord(TMARecord& record) {
  SharedFileLock lock(*this);
  TMARecord copy = record;
  if (!Neighbour(copy, 0)) return false;
  record = std::move(copy);
  return true;
}

// Counts the nodes reached by downward links in the forward trie, one per record, without using
// the header's recordCount. Upward links are skipped, as they would count a node twice.
uint32_t TBE_File::CountRecordsLocked() {
  uint32_t root = header_.roots[0];
  if (root == 0) return 0;
  uint32_t count = 0, limit = NodeCount();
  std::vector<uint32_t> pending{root};
  while (!pending.empty()) {
    uint32_t offset = pending.back();
    pending.pop_back();
    if (++count > limit) Bad();
    Node node = ReadNode(offset);
    for (uint32_t child : node.child) {
      if (child == 0) continue;
      if (ReadNode(child).bitIndex > node.bitIndex) pending.push_back(child);
    }
  }
  return count;
}

uint32_t TBE_File::CountRecords() {
  SharedFileLock lock(*this);
  return CountRecordsLocked();
}

// Under the exclusive lock: an archive that a failed update or a dead writer left marked is
// rebuilt before it is changed.
void TBE_File::RepairIfNeeded() {
  // Inside an update the flag is set by that update itself, so it calls for a repair only at depth
  // 0.
  if (updateDepth_ == 0 && (needsRepair_ || IsUpdateFlagSet())) {
    if (!RebuildLocked()) throw TBEBadFileErrorException();
  }
}

bool TBE_File::AddRecord(std::string source, TMARecord& record) {
  ExclusiveFileLock lock(*this);
  RepairIfNeeded();
  return AddRecordLocked(std::move(source), record);
}

// `source` must normalise to the same key as record.sourceText: nodes store no key, and later
// walks compute it from the stored text.
bool TBE_File::AddRecordLocked(std::string source, TMARecord& record) {
  if (!PrepareRecord(record)) return false;
  NormaliseText(source, true);
  if (source.empty() || source.size() > kMaxSourceLength) return false;
  uint32_t resultNode = 0;
  if (header_.roots[0] == 0) {
    UpdateScope update(*this);
    uint32_t block = WriteNewRecord(record);
    MakeHead(block, TrieDirection::kForward);
    MakeHead(block, TrieDirection::kBackward);
    resultNode = BlockNode(block, TrieDirection::kForward);
    update.End();
  } else {
    TMARecord scratch;
    std::string key = source;
    // The match is on the key form, so the stored text may still differ from the new one;
    // UpdateRecordLocked deals with that.
    if (FindExactLocked(key, scratch, TrieDirection::kForward)) {
      record.forwardNode = scratch.forwardNode;
      record.backwardNode = scratch.backwardNode;
      if (!UpdateRecordLocked(record)) return false;
      resultNode = record.forwardNode;
    } else {
      UpdateScope update(*this);
      uint32_t block = WriteNewRecord(record);
      uint32_t node = NewNodeFor(block);
      SetBlockNode(block, TrieDirection::kForward, node);
      InsertNode(node, source, scratch, TrieDirection::kForward);
      resultNode = node;
      update.End();
    }
    key = source;
    // A record just added is in the forward trie only, so this is its normal way into the backward
    // one. The search also leaves in `scratch` the closest record of the backward trie, which
    // InsertNode needs below.
    if (!FindExactLocked(key, scratch, TrieDirection::kBackward)) {
      UpdateScope update(*this);
      TMARecord stored;
      std::string forwardKey = source;
      // Finds the block through the forward trie so that both tries share one block. The result
      // goes to `stored` so that `scratch` survives.
      uint32_t block = FindExactLocked(forwardKey, stored, TrieDirection::kForward)
                           ? ReadNode(stored.forwardNode).record
                           : WriteNewRecord(record);
      if (header_.roots[1] == 0) {
        MakeHead(block, TrieDirection::kBackward);
      } else {
        uint32_t node = NewNodeFor(block);
        SetBlockNode(block, TrieDirection::kBackward, node);
        InsertNode(node, source, scratch, TrieDirection::kBackward);
      }
      update.End();
    }
  }
  // Reads through the node rather than a remembered block, since an update may have moved the
  // record to a larger block.
  if (resultNode != 0) ReadRecord(ReadNode(resultNode).record, record);
  return true;
}

bool TBE_File::UpdateRecord(TMARecord& record) {
  ExclusiveFileLock lock(*this);
  RepairIfNeeded();
  return UpdateRecordLocked(record);
}

bool TBE_File::UpdateRecordLocked(TMARecord& record) {
  TMARecord stored;
  uint32_t block = ReadNode(record.forwardNode).record;
  ReadRecord(block, stored);
  if (!PrepareRecord(record)) return false;
  // Changed text means a changed place in the tries, so the record is deleted and added anew in
  // one update. Texts that differ but share a key take this way too. The nodes may change, which
  // is why the caller's record is replaced.
  if (stored.sourceText != record.sourceText) {
    UpdateScope update(*this);
    if (!DeleteRecordLocked(stored)) Bad();
    TMARecord fresh = record;
    fresh.forwardNode = fresh.backwardNode = 0;
    bool added = AddRecordLocked(fresh.sourceText, fresh);
    update.End();
    record = fresh;
    return added;
  }
  // The caller's node offsets may be stale, and the loop below writes to both nodes.
  record.forwardNode = stored.forwardNode;
  record.backwardNode = stored.backwardNode;
  uint32_t size = BlockSize(block);
  if (size < NeededSize(record)) {
    UpdateScope update(*this);
    uint32_t moved = WriteNewRecord(record);
    FreeBlock(block);
    // Writing a block counts a record, as AddRecordLocked shows by never raising the count itself.
    // Here the record only moved, so the extra one is taken off.
    SetRecordCount(header_.recordCount - 1);
    // The key is unchanged, so both nodes keep their places and only their block offset changes.
    for (uint32_t nodeOffset : {record.forwardNode, record.backwardNode}) {
      Node node = ReadNode(nodeOffset);
      node.record = moved;
      WriteNode(nodeOffset, node);
    }
    update.End();
  } else {
    RewriteRecord(record, block, size);
  }
  return true;
}

bool TBE_File::DeleteRecord(TMARecord& record) {
  ExclusiveFileLock lock(*this);
  RepairIfNeeded();
  return DeleteRecordLocked(record);
}

// Sets the link from `parent` (or the root when it is 0) that named `oldChild` to `newChild`.
void TBE_File::LinkInParent(uint32_t parent, uint32_t oldChild, uint32_t newChild, TrieDirection direction) {
  if (parent == 0) {
    SetRoot(direction, newChild);
    return;
  }
  Node node = ReadNode(parent);
  for (uint32_t& child : node.child) {
    if (child == oldChild) {
      child = newChild;
      break;
    }
  }
  if (node.child[0] == 0 || node.child[1] == 0) node.bitIndex = kLeafBit;
  WriteNode(parent, node);
}

// In `holder`, the upward link to `from` becomes a link to `to`.
void TBE_File::ReplaceUpwardLink(uint32_t holder, uint32_t from, uint32_t to) {
  Node node = ReadNode(holder);
  for (uint32_t& child : node.child) {
    // Only the upward link stands for a record. A downward link describes the trie's shape, which
    // an exchange leaves alone.
    if (child == from && (from == holder || ReadNode(from).bitIndex <= node.bitIndex)) {
      child = to;
      break;
    }
  }
  WriteNode(holder, node);
}

// Swaps the records of two nodes while their bits, parents and downward links stay. The other
// record thereby gets a new node offset, so copies of it read earlier are stale.
void TBE_File::ExchangeNodes(uint32_t x, uint32_t y, TrieDirection direction) {
  Node xNode = ReadNode(x), yNode = ReadNode(y);
  TMARecord xRecord, yRecord;
  ReadRecord(xNode.record, xRecord);
  ReadRecord(yNode.record, yRecord);
  // The node from which each record is reached by an upward link, found before anything moves.
  uint32_t xHolder = Descend(UpperKey(xRecord.sourceText), direction).lastDownward;
  uint32_t yHolder = Descend(UpperKey(yRecord.sourceText), direction).lastDownward;
  if (xHolder == 0 || yHolder == 0) Bad();
  UpdateScope update(*this);
  uint32_t xBlock = xNode.record, yBlock = yNode.record;
  xNode.record = yBlock;
  yNode.record = xBlock;
  WriteNode(x, xNode);
  WriteNode(y, yNode);
  SetBlockNode(yBlock, direction, x);
  SetBlockNode(xBlock, direction, y);
  // Two separate replacements would undo each other here: links {x, y} would become {y, y} and
  // then {x, y} again. One pass swaps both.
  if (xHolder == yHolder) {
    Node holder = ReadNode(xHolder);
    for (uint32_t& child : holder.child) {
      if (child == x) {
        child = y;
      } else if (child == y) {
        child = x;
      }
    }
    WriteNode(xHolder, holder);
  } else {
    ReplaceUpwardLink(xHolder, x, y);
    ReplaceUpwardLink(yHolder, y, x);
  }
  update.End();
}

// Requires that `a` holds the upward link to itself, which DeleteRecordLocked arranges. Its other
// link, if there is one, simply takes its place.
void TBE_File::UnlinkNode(uint32_t a, TrieDirection direction) {
  Node node = ReadNode(a);
  uint32_t other = 0;
  for (uint32_t child : node.child) {
    if (child != 0 && child != a) other = child;
  }
  if (other != 0) {
    Node otherNode = ReadNode(other);
    if (otherNode.bitIndex > node.bitIndex) WriteNodeParent(other, node.parent);
    LinkInParent(node.parent, a, other, direction);
    return;
  }
  if (node.parent == 0) {
    SetRoot(direction, 0);
    return;
  }
  // `a` is the leaf, so its parent Q loses a link and must become the new leaf. Q's other link S
  // takes Q's place, and Q moves below D, the node holding the upward link to Q.
  uint32_t q = node.parent;
  Node qNode = ReadNode(q);
  uint32_t s = qNode.child[0] == a ? qNode.child[1] : qNode.child[0];
  // Q already holds its own upward link, so it can become the leaf where it stands.
  if (s == q) {
    Node leaf = qNode;
    leaf.bitIndex = kLeafBit;
    leaf.child[0] = q;
    leaf.child[1] = 0;
    WriteNode(q, leaf);
    return;
  }
  TMARecord qRecord;
  ReadRecord(qNode.record, qRecord);
  uint32_t d = Descend(UpperKey(qRecord.sourceText), direction).lastDownward;
  if (d == 0 || d == a) Bad();
  if (s != 0 && ReadNode(s).bitIndex > qNode.bitIndex) WriteNodeParent(s, qNode.parent);
  LinkInParent(qNode.parent, q, s, direction);
  // D's upward link to Q stays; Q, now a leaf below D, makes it a downward one.
  Node leaf = qNode;
  leaf.parent = d;
  leaf.bitIndex = kLeafBit;
  leaf.child[0] = q;
  leaf.child[1] = 0;
  WriteNode(q, leaf);
}

bool TBE_File::DeleteRecordLocked(TMARecord& record) {
  // Zero offsets mark a record that is not stored; a successful delete sets them, so deleting the
  // same record again returns false.
  if (record.forwardNode == 0 || record.backwardNode == 0) return false;
  TMARecord current = record;
  std::string key = UpperKey(record.sourceText);
  for (TrieDirection direction : kDirections) {
    uint32_t x = direction == TrieDirection::kForward ? current.forwardNode : current.backwardNode;
    uint32_t p = Descend(key, direction).lastDownward;
    if (p == 0) Bad();
    // The node holding the upward link to the record is the one that can be removed. If that is
    // another node, the two swap records, and `current` is read again to pick up the new offset.
    if (p != x) {
      uint32_t block = ReadNode(x).record;
      ExchangeNodes(x, p, direction);
      ReadRecord(block, current);
    }
  }
  uint32_t block = ReadNode(current.forwardNode).record;
  UpdateScope update(*this);
  // Unlinking comes before freeing because it still reads the nodes' links and parents, and a
  // freed node's parent field holds the next free node instead.
  UnlinkNode(current.forwardNode, TrieDirection::kForward);
  UnlinkNode(current.backwardNode, TrieDirection::kBackward);
  FreeNode(current.forwardNode);
  FreeNode(current.backwardNode);
  FreeBlock(block);
  SetRecordCount(header_.recordCount - 1);
  update.End();
  record.forwardNode = record.backwardNode = 0;
  return true;
}
