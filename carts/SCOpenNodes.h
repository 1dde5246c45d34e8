#pragma once
// The folders a tree of the cart selection dialog had expanded and the node
// it had selected, kept between runs as one setting: a line per expanded
// folder, relative to the tree's root, then optionally "SEL:" and the
// selected node's relative path; lines end with CR LF.
#include <QString>
#include <QStringList>

struct TSCOpenNodes {
  QStringList Expanded;  // relative paths, "/" separated
  QString Selected;      // relative path; empty: none

  QString ToText() const;
  // The settings files hold one line per value: there the lines are joined
  // by "|", which no name the dialog makes can hold.
  QString ToSetting() const;
  // Lines end with CR LF, LF or "|"; lines that would leave the root
  // (absolute, "..") are dropped.
  static TSCOpenNodes FromText(const QString& pText);

  // pPath relative to pRoot; empty when it lies outside or is the root.
  static QString RelativePath(const QString& pRoot, const QString& pPath);
  // The absolute path of pRelative below pRoot, matched without case;
  // empty when nothing of that name is there.
  static QString AbsolutePath(const QString& pRoot, const QString& pRelative);
};
