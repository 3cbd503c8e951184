"""One storey's cells as kinds, indoors and outdoors, and the cover of a cell mask by rectangles
and by connected regions. May touch: nothing."""

from .errors import PlanError
from .legend import BLOCKING, FIXED
from .reading import Plan

class Grid:
    """One storey's cells as kinds, with the marks they name."""

    def __init__(self, plan: Plan, s: int):
        self.plan, self.s = plan, s
        self.storey = plan.storeys[s]
        self.rows, self.cols = plan.rows, plan.cols
        self.kind = [[""] * self.cols for _ in range(self.rows)]
        self.mark = [[None] * self.cols for _ in range(self.rows)]
        for r, row in enumerate(self.storey.rows):
            for c, ch in enumerate(row):
                if ch in FIXED:
                    self.kind[r][c] = FIXED[ch]
                elif ch in plan.marks:
                    self.mark[r][c] = plan.marks[ch]
                    self.kind[r][c] = plan.marks[ch].kind
                else:
                    line, col = plan.where(s, r, c)
                    raise PlanError(plan.path, line, col, f"unknown cell \"{ch}\" in storey {self.storey.name} "
                                    "(not in the legend and not marked)")
        self.outdoor = [[False] * self.cols for _ in range(self.rows)]
        self.indoor = [[False] * self.cols for _ in range(self.rows)]
        self._classify()

    def char(self, r, c):
        return self.storey.rows[r][c]

    def at(self, r, c):
        if 0 <= r < self.rows and 0 <= c < self.cols:
            return self.kind[r][c]
        return None

    def fail(self, r, c, message):
        line, col = self.plan.where(self.s, r, c)
        raise PlanError(self.plan.path, line, col, message)

    def passable(self, r, c):
        return self.kind[r][c] not in BLOCKING

    def _classify(self):
        if self.s > 0:
            for r in range(self.rows):
                for c in range(self.cols):
                    k = self.kind[r][c]
                    if k == "open":
                        continue
                    self.indoor[r][c] = self.passable(r, c)
            return
        # Outdoors is what the grid's edge reaches without crossing a wall, door or window.
        queue = [(r, c) for r in range(self.rows) for c in range(self.cols)
                 if (r in (0, self.rows - 1) or c in (0, self.cols - 1)) and self.passable(r, c)]
        for r, c in queue:
            self.outdoor[r][c] = True
        head = 0
        while head < len(queue):
            r, c = queue[head]
            head += 1
            if self.kind[r][c] == "floor":
                self.fail(r, c, "indoor floor '.' is open to the outside: close the walls around it "
                                "or draw the outdoors as spaces")
            for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                nr, nc = r + dr, c + dc
                if 0 <= nr < self.rows and 0 <= nc < self.cols and not self.outdoor[nr][nc] \
                        and self.passable(nr, nc):
                    self.outdoor[nr][nc] = True
                    queue.append((nr, nc))
        for r in range(self.rows):
            for c in range(self.cols):
                self.indoor[r][c] = (self.passable(r, c) and not self.outdoor[r][c]
                                     and self.kind[r][c] != "open")

    # -- positions (cell centres and rectangles in world metres)
    def x(self, c):
        return (c + 0.5) * self.plan.cell

    def z(self, r):
        return (self.rows - 1 - r + 0.5) * self.plan.cell

    def rect(self, r0, c0, r1, c1):
        """World extent of rows r0..r1, columns c0..c1 (inclusive): x0, x1, z0, z1."""
        cell = self.plan.cell
        return c0 * cell, (c1 + 1) * cell, (self.rows - 1 - r1) * cell, (self.rows - r0) * cell


def merge_rects(mask):
    """Greedy cover of a boolean grid by rectangles: runs along rows, grown down while the
    same run repeats. Returns (r0, c0, r1, c1) in reading order."""
    rows = len(mask)
    cols = len(mask[0]) if rows else 0
    used = [[False] * cols for _ in range(rows)]
    out = []
    for r in range(rows):
        c = 0
        while c < cols:
            if not mask[r][c] or used[r][c]:
                c += 1
                continue
            c1 = c
            while c1 + 1 < cols and mask[r][c1 + 1] and not used[r][c1 + 1]:
                c1 += 1
            r1 = r
            while r1 + 1 < rows and all(mask[r1 + 1][k] and not used[r1 + 1][k] for k in range(c, c1 + 1)):
                r1 += 1
            for rr in range(r, r1 + 1):
                for k in range(c, c1 + 1):
                    used[rr][k] = True
            out.append((r, c, r1, c1))
            c = c1 + 1
    return out


def components(mask):
    """4-connected regions of a boolean grid, each a sorted list of cells, in reading order."""
    rows, cols = len(mask), len(mask[0])
    seen = [[False] * cols for _ in range(rows)]
    regions = []
    for r in range(rows):
        for c in range(cols):
            if not mask[r][c] or seen[r][c]:
                continue
            seen[r][c] = True
            stack, cells = [(r, c)], []
            while stack:
                cr, cc = stack.pop()
                cells.append((cr, cc))
                for nr, nc in ((cr - 1, cc), (cr + 1, cc), (cr, cc - 1), (cr, cc + 1)):
                    if 0 <= nr < rows and 0 <= nc < cols and mask[nr][nc] and not seen[nr][nc]:
                        seen[nr][nc] = True
                        stack.append((nr, nc))
            regions.append(sorted(cells))
    return regions


