#pragma once

// Members that an object holds but that are not part of its state. The writing pass keeps its whole state in
// plain values, so that the state at some bar can be copied, compared with another and put back; these two
// wrappers let a member take part in that without counting in it.

namespace kwt {

/// Something an object works with and does not own: the score it reads, the document it writes to, or a
/// part of the pass it belongs to. A copy refers to the same thing, and two objects compare equal whatever
/// they refer to.
template <class T>
class Outside {
 public:
  Outside(T& target) : target_(&target) {}  // NOLINT(google-explicit-constructor): stands for a reference

  T& operator*() const { return *target_; }
  T* operator->() const { return target_; }
  operator T&() const { return *target_; }  // NOLINT(google-explicit-constructor): stands for a reference

  bool operator==(const Outside& /*other*/) const { return true; }

 private:
  T* target_;
};

/// Working room that is filled afresh before each use, kept only so that its memory is reused. A copy starts
/// empty, assigning leaves it as it is, and it compares equal to any other.
template <class T>
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch& /*other*/) {}
  Scratch(Scratch&& /*other*/) noexcept {}
  Scratch& operator=(const Scratch& /*other*/) { return *this; }
  Scratch& operator=(Scratch&& /*other*/) noexcept { return *this; }
  ~Scratch() = default;

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

  bool operator==(const Scratch& /*other*/) const { return true; }

 private:
  T value_;
};

}  // namespace kwt
