// A collection of named resources (pictures, sounds) owned in load order,
// found by name or by index.  The index is the resource's place in its .dx
// file, which is how the game refers to most pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

template <class Item>
class NamedCollection {
 public:
  Item& Add(const std::string& name) {
    items_.push_back(std::make_unique<Item>(name));
    return *items_.back();
  }
  // The first item of that name; nullptr when absent.
  Item* Find(const std::string& name) {
    for (auto& item : items_) {
      if (item->Name() == name) return item.get();
    }
    return nullptr;
  }
  // nullptr when the index is outside the collection.
  Item* ByIndex(int index) { return index >= 0 && index < Count() ? items_[index].get() : nullptr; }
  int Count() const { return static_cast<int>(items_.size()); }

 protected:
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace platform
